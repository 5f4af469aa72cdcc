// The rule that picks joystick A and its controls.
#include "live/device_choice.h"

#include <algorithm>
#include <cctype>

#include "machine/escaped_text.h"

namespace axisprobe::live {

namespace {

// SDL's names, which most desktop mappings use.
constexpr std::array<std::string_view, 6> axis_names = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
constexpr std::array<std::string_view, 21> button_names = {
    "a",        "b",           "x",            "y",       "back",    "guide",  "start",
    "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
    "dpright",  "misc1",       "paddle1",      "paddle2", "paddle3", "paddle4", "touchpad"};

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Lowers both sides one byte at a time, so only single-byte letters are matched without regard to
// case.
bool contains_any_case(std::string_view text, std::string_view part) {
    const auto same = [](char a, char b) { return lower(a) == lower(b); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

// The joystick's number of a control, or nothing when it has no such control.
std::optional<int> resolve(const Control& control, int count,
                           const std::vector<Binding>& bindings) {
    // An empty name means that the control was given by number. Either way the result is below
    // count, so it is a control the device has.
    if (control.name.empty()) {
        if (control.number >= 0 && control.number < count) {
            return control.number;
        }
        return std::nullopt;
    }
    for (const Binding& binding : bindings) {
        // A binding whose number is out of range is passed over, and a later one of the same name
        // may still match.
        if (binding.name == control.name && binding.number >= 0 && binding.number < count) {
            return binding.number;
        }
    }
    return std::nullopt;
}

}  // namespace

std::span<const std::string_view> controller_axis_names() { return axis_names; }
std::span<const std::string_view> controller_button_names() { return button_names; }

// The index and the name part must both fit when both are given; one that is not given excludes
// nothing.
bool names_device(const DeviceChoice& choice, int index, const DeviceInfo& device) {
    if (choice.index && *choice.index != index) {
        return false;
    }
    // The empty part is tested by itself because a search in an empty device name reports no
    // match, even for an empty part.
    return choice.name_part.empty() || contains_any_case(device.name, choice.name_part);
}

// Both axes are required. A missing button rules the device out only if buttons were asked for;
// otherwise it is wired as -1, which is no control's number.
std::optional<Wiring> wiring_for(const DeviceChoice& choice, const DeviceInfo& device) {
    Wiring wiring;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::optional<int> axis =
            resolve(choice.axes[i], device.axes, device.axis_bindings);
        if (!axis) {
            return std::nullopt;
        }
        wiring.axes[i] = *axis;
        const std::optional<int> button =
            resolve(choice.buttons[i], device.buttons, device.button_bindings);
        if (!button && choice.buttons_asked) {
            return std::nullopt;
        }
        wiring.buttons[i] = button.value_or(-1);
    }
    return wiring;
}

bool preferred(const DeviceChoice& choice, const DeviceInfo& device) {
    // When buttons were asked for, wiring_for has already required them, so each device that gets
    // this far is as good as another.
    return choice.buttons_asked || device.buttons > 0;
}

// The first preferred device wins, else the first usable one. If device 0 has no buttons and
// device 1 has four, both with fitting axes and no buttons asked for, the result is 1; without
// device 1 it is 0.
std::optional<std::size_t> choose_device(const DeviceChoice& choice,
                                         std::span<const DeviceInfo> devices) {
    std::optional<std::size_t> fallback;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const DeviceInfo& device = devices[i];
        // The position in the list is the index that the choice is compared with, so the caller
        // must pass the devices unfiltered and in their numbered order.
        if (!names_device(choice, static_cast<int>(i), device) || !wiring_for(choice, device)) {
            continue;
        }
        if (preferred(choice, device)) {
            return i;
        }
        if (!fallback) {
            fallback = i;
        }
    }
    return fallback;
}

std::string list_line(int index, const DeviceInfo& device) {
    // The name is the device's own: a terminal is shown it escaped.
    return std::to_string(index) + ": \"" + escaped(device.name) + "\", axes " +
           std::to_string(device.axes) + ", buttons " + std::to_string(device.buttons) +
           ", hats " + std::to_string(device.hats) + ", game controller " +
           (device.game_controller ? "yes" : "no");
}

}  // namespace axisprobe::live
