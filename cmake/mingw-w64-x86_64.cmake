# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers of the posix thread
# model (g++-mingw-w64-x86-64-posix), whose std::thread runs on winpthreads. Libraries and
# headers are looked for in AXISPROBE_WINDOWS_LIBRARIES (the folder where scripts/windows
# installs the libraries it builds for Windows) and then in the MinGW tree, never among the
# build machine's own; programs run at build time are the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH ${AXISPROBE_WINDOWS_LIBRARIES} /usr/${mingw_triple})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AXISPROBE_WINDOWS_LIBRARIES)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
