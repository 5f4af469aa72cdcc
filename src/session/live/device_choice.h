// Which joystick feeds joystick A, and which of its axes and buttons are X, Y, A and B:
// the rule, on plain descriptions of the devices, so that it holds for any host.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace axisprobe::live {

// One control as the user names it: a number as the joystick counts its axes or buttons,
// or the name a game controller gives it ("leftx", "a").
struct Control {
    int number = -1;   // used when name is empty
    std::string name;  // lower case

    static Control numbered(int n) { return Control{n, {}}; }
    static Control named(std::string_view n) { return Control{-1, std::string(n)}; }
    bool operator==(const Control&) const = default;
};

// A device as the host knows it from one plugging to the next (SDL's GUID and the name);
// two sticks of one make share it.
struct DeviceIdentity {
    std::string guid;
    std::string name;
    bool operator==(const DeviceIdentity&) const = default;
};

struct DeviceChoice {
    // The device: the one at this place in the host's list, or the first whose name holds
    // name_part (any case); neither: any device.
    std::optional<int> index;
    std::string name_part;
    // Once the device at index was taken, that device, wherever it is listed from then
    // on: places change as devices come and go.
    std::optional<DeviceIdentity> taken;
    // X and Y, A and B.
    std::array<Control, 2> axes{Control::numbered(0), Control::numbered(1)};
    std::array<Control, 2> buttons{Control::numbered(0), Control::numbered(1)};
    // Buttons the user asked for must be there; the default ones may be missing (they
    // read up).
    bool buttons_asked = false;

    bool operator==(const DeviceChoice&) const = default;
};

// A game controller's name for one of the joystick's own controls, by the host's mapping.
struct Binding {
    std::string name;
    int number = 0;
};

// What a control of the joystick itself is.
enum class ControlKind { axis, button, hat };

// A name that the mapping gives to another kind of control than the name says: "dpup" on
// a hat, "lefttrigger" on a button.
struct OtherBinding {
    std::string name;
    ControlKind kind = ControlKind::hat;
};

// A device as the host sees it.
struct DeviceInfo {
    std::string name;
    std::string guid;
    int axes = 0;
    int buttons = 0;
    int hats = 0;
    bool game_controller = false;
    // Only the names bound to an axis (or a button) of the joystick itself.
    std::vector<Binding> axis_bindings;
    std::vector<Binding> button_bindings;
    std::vector<OtherBinding> other_bindings;

    DeviceIdentity identity() const { return {guid, name}; }
};

// The joystick's own numbers of X and Y, A and B; a button of -1 reads up.
struct Wiring {
    std::array<int, 2> axes{0, 1};
    std::array<int, 2> buttons{0, 1};
    bool operator==(const Wiring&) const = default;
};

// The names a game controller may give its axes and buttons, as the options accept them.
std::span<const std::string_view> controller_axis_names();
std::span<const std::string_view> controller_button_names();

// The joystick's own number of a control, of count axes (or buttons) with these bindings,
// or nothing when it has no such control.
std::optional<int> control_number(const Control& control, int count,
                                  const std::vector<Binding>& bindings);

// Whether the choice names the device at this place of the list (the choice's index, name
// part or device taken only).
bool names_device(const DeviceChoice& choice, int index, const DeviceInfo& device);

// The device's numbers for the choice's controls, or nothing when the device cannot give
// both axes (or a button the user asked for).
std::optional<Wiring> wiring_for(const DeviceChoice& choice, const DeviceInfo& device);

// A device that fits is preferred when it has a button (the user's buttons, when asked
// for): a button-less motion sensor listed before a pad is only taken without the pad.
bool preferred(const DeviceChoice& choice, const DeviceInfo& device);

// The place in the list of the device to take: the first that the choice names and that
// fits and is preferred, else the first that fits; nothing when none fits.
std::optional<std::size_t> choose_device(const DeviceChoice& choice,
                                         std::span<const DeviceInfo> devices);

// The device is taken for the choice: a choice by place holds to it from now on.
void hold_to(DeviceChoice& choice, const DeviceInfo& taken);

}  // namespace axisprobe::live
