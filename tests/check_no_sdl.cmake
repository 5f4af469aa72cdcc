# Fails when a source of the program logic, of Screen or of the headless platforms
# includes an SDL header.
file(GLOB_RECURSE sources ${ROOT}/app/* ${ROOT}/monitor/* ${ROOT}/calibration/* ${ROOT}/help/*
    ${ROOT}/platform/scripted/* ${ROOT}/platform/terminal/*)
file(GLOB platform_sources ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
foreach(file IN LISTS sources platform_sources)
    file(STRINGS ${file} hits REGEX "#[ \t]*include[ \t]*[<\"]SDL")
    if(hits)
        message(FATAL_ERROR "${file} includes SDL: ${hits}")
    endif()
endforeach()
message(STATUS "no SDL include in the program logic")
