// The live program in an SDL window: the window, the devices with the joystick chosen,
// the session begun and ended around the program. axisprobe runs it so, and so does the
// end-to-end driver, with its virtual stick.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "live/device_choice.h"

namespace axisprobe {
class Devices;
class Screen;
}  // namespace axisprobe
namespace axisprobe::session {
class LiveSession;
}

namespace axisprobe::desktop {

struct WindowRun {
    // Which joystick is joystick A; when asked for and not there, the program says so on
    // standard error and runs without it.
    live::DeviceChoice device;
    bool device_asked = false;
    // The devices window opens beside the monitor's at the start.
    bool devices_window = false;
    // Told the device stream from the program's start to its end, or null.
    session::LiveSession* session = nullptr;
    // Once SDL is up, before the devices look for joysticks (a test's virtual stick is
    // attached here); false ends the run with status 1.
    std::function<bool()> prepare;
    // Runs the program with the devices (a test passes them through its own); by default
    // the program as it is.
    std::function<int(Screen&, Devices&)> program;
};

// The program's status, or nothing when there is no display to show the window on. Its
// lines on err start with "NAME: ".
std::optional<int> run_in_window(const WindowRun& run, std::string_view name, std::ostream& err);

}  // namespace axisprobe::desktop
