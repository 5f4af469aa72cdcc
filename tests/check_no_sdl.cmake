# Fails when a source of the program logic, of Screen or of the headless platforms
# includes an SDL header.
file(GLOB_RECURSE sources ${ROOT}/program/*
    ${ROOT}/hosts/scripted/* ${ROOT}/hosts/terminal/*)
file(GLOB platform_sources ${ROOT}/machine/*.h ${ROOT}/machine/*.cpp)
foreach(file IN LISTS sources platform_sources)
    file(STRINGS ${file} hits REGEX "#[ \t]*include[ \t]*[<\"]SDL")
    if(hits)
        message(FATAL_ERROR "${file} includes SDL: ${hits}")
    endif()
endforeach()
message(STATUS "no SDL include in the program logic")
