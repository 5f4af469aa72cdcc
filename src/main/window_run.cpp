// The live program in an SDL window, its session around it.
#include "desktop/window_run.h"

#include <cstdint>

#include "app/program.h"
#include "live/device_words.h"
#include "live_session/live_session.h"
#include "machine/escaped_text.h"
#include "machine/screen.h"
#include "sdl/joystick_list.h"
#include "sdl/live_clock.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"

namespace axisprobe::desktop {

// Builds the run in layers: library, clock, window, screen, devices, then the session around the
// program. An empty result means that no window could be had and the caller may run another way,
// while a status ends the matter. Locals are destroyed in reverse order, so the library outlives
// all that is built on it.
std::optional<int> run_in_window(const WindowRun& run, std::string_view name, std::ostream& err) {
    using namespace axisprobe::sdl;
    SdlLibrary library;
    if (!library.visible_display()) {
        return std::nullopt;
    }
    if (run.prepare && !run.prepare()) {
        return 1;
    }
    LiveClock clock;
    std::optional<SdlDisplay> display;
    try {
        display.emplace(clock);
    } catch (const DisplayUnavailable& failure) {
        err << name << ": no window (" << escaped(failure.what()) << ")\n";
        return std::nullopt;
    }
    Screen screen(*display);
    display->attach(screen);
    SdlDevices devices(clock, &*display, run.device);
    // A missing joystick, like a devices window that fails to open, is only reported and the run
    // goes on.
    if (run.device_asked && !devices.joystick().present()) {
        err << name << ": " << live::unfit_report(run.device, describe_devices()) << std::flush;
    }
    std::string reason;
    if (run.devices_window && !devices.open_devices_window(reason)) {
        err << name << ": no devices window (" << escaped(reason) << ")\n";
    }
    // Begun only once the window exists, so an empty result leaves the session unstarted for the
    // caller's fallback.
    if (run.session != nullptr) {
        run.session->begin(clock.day_time_us(clock.now_us()));
        devices.watch(run.session);
    }
    const int status = run.program ? run.program(screen, devices) : run_program(screen, devices);
    // Unhooked before finish, so that the devices no longer hold a session that has ended.
    devices.watch(nullptr);
    if (run.session != nullptr) {
        run.session->finish(clock.day_time_us(clock.now_us()));
    }
    return status;
}

}  // namespace axisprobe::desktop
