# The host-neutral and SDL host test programs cross-built for Windows, which
# tests/windows/run runs under Wine: test_live, test_system (the system calls' Windows
# form: its console start, its errors' words, device names), and test_sdl with the SDL host's suites
# that need no X server, no speaker and no window of a given size (device choice, latch,
# recording, joysticks, keyboard, the devices' life). GoogleTest is the Windows build
# that scripts/windows makes from Debian's source; a cross build cannot run the programs
# to list their cases, so no ctest entries are made: the Wine run lists and runs them.
find_package(GTest CONFIG REQUIRED)

set(windows_test_output ${PROJECT_BINARY_DIR}/tests)

add_executable(test_live_windows)
file(GLOB live_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/live/*.cpp)
target_sources(test_live_windows PRIVATE ${live_test_sources})
target_link_libraries(test_live_windows PRIVATE live GTest::gtest_main axisprobe_warnings)

add_executable(test_system_windows)
file(GLOB system_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/system/*.cpp
    ${PROJECT_SOURCE_DIR}/tests/system/windows/*.cpp)
target_sources(test_system_windows PRIVATE ${system_test_sources})
target_link_libraries(test_system_windows PRIVATE system record GTest::gtest_main
    axisprobe_warnings)

add_executable(test_sdl_windows)
foreach(suite choosing latch record joystick keyboard devices)
    target_sources(test_sdl_windows PRIVATE ${PROJECT_SOURCE_DIR}/tests/sdl/${suite}_test.cpp)
endforeach()
# The recorder's own suite, which needs no SDL, in the same program.
target_sources(test_sdl_windows PRIVATE ${PROJECT_SOURCE_DIR}/tests/record/recorder_test.cpp)
target_link_libraries(test_sdl_windows PRIVATE sdl live_session harness system GTest::gtest_main
    axisprobe_warnings)

# As on Linux, each program compiles its files as one, but for the keyboard's, whose
# helpers would clash with another file's.
set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/sdl/keyboard_test.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
set_target_properties(test_live_windows test_sdl_windows test_system_windows PROPERTIES
    UNITY_BUILD ON RUNTIME_OUTPUT_DIRECTORY ${windows_test_output})
set_target_properties(test_live_windows PROPERTIES OUTPUT_NAME test_live)
set_target_properties(test_system_windows PROPERTIES OUTPUT_NAME test_system)
set_target_properties(test_sdl_windows PROPERTIES OUTPUT_NAME test_sdl)
