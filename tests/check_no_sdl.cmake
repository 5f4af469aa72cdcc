# Fails when a source of the program logic or of Screen includes an SDL header.
file(GLOB_RECURSE sources ${ROOT}/app/* ${ROOT}/monitor/* ${ROOT}/calibration/* ${ROOT}/help/*
    ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/platform/scripted/* ${ROOT}/platform/terminal/*)
foreach(file IN LISTS sources)
    file(STRINGS ${file} hits REGEX "#[ \t]*include[ \t]*[<\"]SDL")
    if(hits)
        message(FATAL_ERROR "${file} includes SDL: ${hits}")
    endif()
endforeach()
message(STATUS "no SDL include in the program logic")
