// axisprobe: runs the program in an SDL window, or, without a graphical display, on the
// terminal, where the program finds no 40 x 50 grid and shows its display-requirement
// message, which is then written to standard output.
#include <iostream>

#include "app/program.h"
#include "machine/screen.h"
#include "terminal/terminal_devices.h"
#include "terminal/terminal_display.h"

#ifdef AXISPROBE_HAVE_SDL
#include <optional>

#include "sdl/live_clock.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"
#endif

namespace {

int run_on_terminal() {
    axisprobe::terminal::TerminalDisplay display;
    axisprobe::Screen screen(display);
    axisprobe::terminal::TerminalDevices devices;
    const int status = axisprobe::run_program(screen, devices);
    axisprobe::terminal::write_text_screen(screen, std::cout);
    return status;
}

#ifdef AXISPROBE_HAVE_SDL
// Empty when there is no display to show the window on.
std::optional<int> run_in_window() {
    using namespace axisprobe::sdl;
    SdlLibrary library;
    if (!library.visible_display()) {
        return std::nullopt;
    }
    LiveClock clock;
    std::optional<SdlDisplay> display;
    try {
        display.emplace(clock);
    } catch (const DisplayUnavailable& failure) {
        std::cerr << "axisprobe: no window (" << failure.what() << ")\n";
        return std::nullopt;
    }
    axisprobe::Screen screen(*display);
    display->attach(screen);
    SdlDevices devices(clock, &*display);
    return axisprobe::run_program(screen, devices);
}
#endif

}  // namespace

int main() {
#ifdef AXISPROBE_HAVE_SDL
    if (const std::optional<int> status = run_in_window()) {
        return *status;
    }
#endif
    return run_on_terminal();
}
