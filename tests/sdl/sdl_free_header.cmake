# Fails when HEADER reaches an SDL header by any path: the compiler lists every file the
# header includes (system ones too), and none may be SDL's.
execute_process(
    COMMAND ${COMPILER} -std=c++20 -M -x c++ ${INCLUDES} ${HEADER}
    OUTPUT_VARIABLE dependencies ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} does not compile on its own without SDL:\n${errors}")
endif()
string(REGEX MATCHALL "[^ \\\n]*SDL[^ \\\n]*\\.h" hits "${dependencies}")
if(hits)
    message(FATAL_ERROR "${HEADER} includes SDL: ${hits}")
endif()
