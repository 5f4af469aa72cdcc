// SDL for the live program: the hints that must come before SDL_Init, the subsystems,
// whether the video driver SDL found is a display a person can see, and the terminal's
// quit requests.
#pragma once

#include <string_view>

namespace axisprobe::sdl {

class SdlLibrary {
public:
    // Starts video, joysticks and game controllers (audio is the speaker's own). With no
    // video at all, visible_display() is false and nothing else is started. SDL turns
    // SIGINT and SIGTERM into a quit; from here on SIGHUP (the terminal closed) is taken
    // the same way, unless it was ignored already (nohup), and on Windows the console's
    // Ctrl+C, Ctrl+Break and close.
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // False without a graphical display: no video driver, or SDL falling back to its
    // offscreen or dummy drivers without SDL_VIDEODRIVER asking for one.
    bool visible_display() const { return visible_; }

    // The rule itself: the driver SDL chose and the SDL_VIDEODRIVER asked for (or null).
    static bool is_visible_driver(std::string_view driver, const char* requested);

    // Whether such a request (SIGHUP, or the console's on Windows) came while the library
    // was started.
    static bool hang_up_came();

private:
    bool visible_ = false;
};

}  // namespace axisprobe::sdl
