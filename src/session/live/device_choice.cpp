// The rule that picks joystick A and its controls.
#include "live/device_choice.h"

#include "live/case_fold.h"

namespace axisprobe::live {

namespace {

// SDL's names, which most desktop mappings use.
constexpr std::array<std::string_view, 6> axis_names = {"leftx",  "lefty",       "rightx",
                                                        "righty", "lefttrigger", "righttrigger"};
// Spelling and case matter, since control_number compares a binding's name with == and does no
// folding. The size is written out, so one larger than the list would leave empty names at its
// end.
constexpr std::array<std::string_view, 21> button_names = {"a",
                                                           "b",
                                                           "x",
                                                           "y",
                                                           "back",
                                                           "guide",
                                                           "start",
                                                           "leftstick",
                                                           "rightstick",
                                                           "leftshoulder",
                                                           "rightshoulder",
                                                           "dpup",
                                                           "dpdown",
                                                           "dpleft",
                                                           "dpright",
                                                           "misc1",
                                                           "paddle1",
                                                           "paddle2",
                                                           "paddle3",
                                                           "paddle4",
                                                           "touchpad"};

}  // namespace

std::span<const std::string_view> controller_axis_names() { return axis_names; }
std::span<const std::string_view> controller_button_names() { return button_names; }

std::optional<int> control_number(const Control& control, int count,
                                  const std::vector<Binding>& bindings) {
    // An empty name means a choice by number, checked against the device's count: with 6 axes,
    // number 5 gives 5 and number 9 gives nothing.
    if (control.name.empty()) {
        if (control.number >= 0 && control.number < count) {
            return control.number;
        }
        return std::nullopt;
    }
    for (const Binding& binding : bindings) {
        // A binding whose number lies outside the count is passed over and the search goes on, so
        // a number returned here is one of 0 to count - 1.
        if (binding.name == control.name && binding.number >= 0 && binding.number < count) {
            return binding.number;
        }
    }
    return std::nullopt;
}

bool names_device(const DeviceChoice& choice, int index, const DeviceInfo& device) {
    // Once a device was taken, index and name_part no longer count: its place may have changed, so
    // GUID and name together decide. A second stick of the same make matches too.
    if (choice.taken) {
        return device.identity() == *choice.taken;
    }
    // Index and name part may both be set; a device must then pass both tests.
    if (choice.index && *choice.index != index) {
        return false;
    }
    return choice.name_part.empty() || contains_any_case(device.name, choice.name_part);
}

std::optional<Wiring> wiring_for(const DeviceChoice& choice, const DeviceInfo& device) {
    Wiring wiring;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::optional<int> axis =
            control_number(choice.axes[i], device.axes, device.axis_bindings);
        if (!axis) {
            return std::nullopt;
        }
        wiring.axes[i] = *axis;
        const std::optional<int> button =
            control_number(choice.buttons[i], device.buttons, device.button_bindings);
        // A default button that is missing becomes -1 and the device still fits; one the user
        // asked for refuses the device. A missing axis refuses it in either case.
        if (!button && choice.buttons_asked) {
            return std::nullopt;
        }
        wiring.buttons[i] = button.value_or(-1);
    }
    return wiring;
}

// choose_device calls this after wiring_for, which has already turned away a device without the
// buttons asked for, so they need no second look here.
bool preferred(const DeviceChoice& choice, const DeviceInfo& device) {
    return choice.buttons_asked || device.buttons > 0;
}

std::optional<std::size_t> choose_device(const DeviceChoice& choice,
                                         std::span<const DeviceInfo> devices) {
    std::optional<std::size_t> fallback;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const DeviceInfo& device = devices[i];
        if (!names_device(choice, static_cast<int>(i), device) || !wiring_for(choice, device)) {
            continue;
        }
        if (preferred(choice, device)) {
            return i;
        }
        // Only the first device without buttons is kept, and the search goes on for a better one.
        // With the default choice, a sensor with 3 axes and no button at 0 and a pad at 1 give 1;
        // the sensor alone gives 0.
        if (!fallback) {
            fallback = i;
        }
    }
    return fallback;
}

void hold_to(DeviceChoice& choice, const DeviceInfo& taken) {
    // Only a choice by place needs this, as a name part is looked for at every place. The identity
    // recorded first stays: while taken is set, a later call changes nothing.
    if (choice.index && !choice.taken) {
        choice.taken = taken.identity();
    }
}

}  // namespace axisprobe::live
