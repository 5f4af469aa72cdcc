// Starting and stopping SDL for the live program.
#include "sdl/sdl_library.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "system/system.h"

namespace axisprobe::sdl {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// SDL's own choice, in its order, without the drivers that show nothing. Wayland is left
// out where it cannot run at all (no runtime directory), which spares the terminal the
// Wayland library's complaint when there is no display.
bool start_visible_video() {
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    const bool wayland_possible = (runtime_dir != nullptr && *runtime_dir != '\0') ||
                                  (wayland_display != nullptr && wayland_display[0] == '/');
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = lower(SDL_GetVideoDriver(i));
        if (!SdlLibrary::is_visible_driver(name, nullptr) ||
            (name == "wayland" && !wayland_possible)) {
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool SdlLibrary::is_visible_driver(std::string_view driver, const char* requested) {
    if (requested != nullptr && *requested != '\0') {
        return true;
    }
    const std::string name = lower(driver);
    // "evdev" is the dummy driver with keyboard input from the console: no picture either.
    return !name.empty() && name != "offscreen" && name != "dummy" && name != "evdev";
}

SdlLibrary::SdlLibrary() {
    // Without this SDL drops joystick events and state whenever the window lacks the
    // keyboard focus, and a stick in a background window would seem frozen. It overrides
    // the environment too: a tester's stick must never freeze.
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    // On Windows the window is drawn in the monitor's real pixels, which Windows would
    // otherwise stretch to a blurred, non-whole scale at 125 % or 150 %; the display's
    // bounds and the window's size are then real pixels too (with SDL's DPI scaling left
    // off), so the initial scale is counted in them. The manifest says the same for the
    // time before SDL starts. Other systems have no such hint.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested != nullptr && *requested != '\0') {
        visible_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    } else {
        visible_ = start_visible_video();
    }
    if (visible_) {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
        system::take_quit_requests();
    }
}

SdlLibrary::~SdlLibrary() {
    system::give_back_quit_requests();
    SDL_Quit();
}

bool SdlLibrary::hang_up_came() { return system::quit_requested(); }

}  // namespace axisprobe::sdl
