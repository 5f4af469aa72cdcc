# Builds one layer probe and checks why it compiled or failed.
#   cmake -DBUILD=dir -DTARGET=probe -DHEADER=x/y.h -DEXPECT=compiles|unreachable
#         -P check_layer.cmake
# "unreachable" passes only when the build fails because HEADER is not found, and HEADER
# is a real header of some layer (so the probe does not pass on a misspelt name).
file(GLOB found ${BUILD}/include/*/${HEADER})
if(NOT found)
    message(FATAL_ERROR "no layer's include root in ${BUILD}/include has ${HEADER}: "
        "name a header that exists")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REPLACE "." "\\." header_pattern "${HEADER}")
# g++: "x/y.h: No such file or directory"; clang: "'x/y.h' file not found"
set(not_found "${header_pattern}: No such file or directory|'${header_pattern}' file not found")

if(EXPECT STREQUAL "compiles")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${TARGET} should compile with ${HEADER}:\n${output}")
    endif()
    message(STATUS "${HEADER} is reachable, as it should be")
elseif(EXPECT STREQUAL "unreachable")
    if(status EQUAL 0)
        message(FATAL_ERROR "${TARGET} compiled with ${HEADER}: the layer reaches it")
    endif()
    if(NOT output MATCHES "${not_found}")
        message(FATAL_ERROR "${TARGET} failed, but not because ${HEADER} is missing:\n${output}")
    endif()
    message(STATUS "${HEADER} is out of reach, as it should be")
else()
    message(FATAL_ERROR "EXPECT is compiles or unreachable, not '${EXPECT}'")
endif()
