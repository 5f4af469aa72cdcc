# The include rules that the layers' include roots cannot enforce by themselves:
# - no file under SOURCE climbs folders with a relative include ("../x.h"): every
#   include names its layer's root;
# - SDL's headers are included only by the sdl host's sources (they lie on the system's
#   path, where any layer could find them), never by a header, which others include;
# - Windows headers are included only by a Windows form's own source (NAME_windows.cpp).
#   cmake -DSOURCE=src-folder -P check_includes.cmake
file(GLOB_RECURSE files ${SOURCE}/*.h ${SOURCE}/*.cpp)
set(faults "")
foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${SOURCE} ${file})
    file(STRINGS ${file} relative REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\./")
    if(relative)
        string(APPEND faults "${name}: relative include: ${relative}\n")
    endif()
    file(STRINGS ${file} sdl REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/)?SDL")
    if(sdl AND NOT name MATCHES "^hosts/sdl/")
        string(APPEND faults "${name}: SDL outside the sdl host: ${sdl}\n")
    elseif(sdl AND name MATCHES "\\.h$")
        string(APPEND faults "${name}: SDL in a header: ${sdl}\n")
    endif()
    file(STRINGS ${file} windows
        REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([Ww]indows|[Ss]hellapi|io|winsock2)\\.h")
    if(windows AND NOT name MATCHES "_windows\\.cpp$")
        string(APPEND faults "${name}: a Windows header outside a Windows form: ${windows}\n")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files: every include rooted, SDL only in the sdl host's sources, "
    "Windows headers only in Windows forms")
