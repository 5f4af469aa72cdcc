// The live program's command line: one table of options, read by a plain function that
// needs no host, so that every option and every refusal can be checked by itself.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "live/device_choice.h"

namespace axisprobe::live {

// What the program is asked to do; when several are asked, the later in this order wins.
enum class Action { run, rumble, list, version, help };

struct Options {
    Action action = Action::run;
    DeviceChoice device;
    // Whether any option chose the device or its controls.
    bool device_asked = false;
    // Where the session is recorded as a scenario; empty: nowhere.
    std::string record_file;
    // The folder the session's report is written into when it ends; empty: none.
    std::string report_folder;
    // The devices window opens beside the monitor's at the start.
    bool devices_window = false;

    bool operator==(const Options&) const = default;
};

// A refused command line: one line naming the argument and what is wrong with it.
struct OptionError {
    std::string message;
};

// The arguments after the program's name.
std::variant<Options, OptionError> parse_options(std::span<const std::string_view> args);

// The synopsis, for a refusal; and the whole help, for --help. Both end with a newline.
std::string usage_text();
std::string help_text();

}  // namespace axisprobe::live
