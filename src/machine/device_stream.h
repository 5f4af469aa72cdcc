// The device stream: the device in use and every change of its controls (each axis at its
// full resolution, each hat, each button and an analogue button's level), with its time,
// as the live hosts pass it on beside the monitor's pair (to a DeviceWatcher).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace axisprobe {

// What a control of the device is; each kind is counted from 0 on its own.
enum class ControlKind : std::uint8_t { axis, button, hat };

// A hat's position as bits: a diagonal holds two of them, the centre none.
namespace hat_bits {
inline constexpr std::uint8_t up = 1;
inline constexpr std::uint8_t right = 2;
inline constexpr std::uint8_t down = 4;
inline constexpr std::uint8_t left = 8;
}  // namespace hat_bits

// An analogue button's level runs from 0 (let go) to this (pressed all the way).
inline constexpr std::int32_t full_level = 65535;

// The device as its host describes it once it is taken.
struct StreamDevice {
    std::string name;
    std::string guid;
    bool game_controller = false;
    // The game controller's name of each axis and button by number ("leftx", "a"), empty
    // where its mapping names none; as many as the device has of each.
    std::vector<std::string> axis_names;
    std::vector<std::string> button_names;
    int hats = 0;
    // The buttons that also give a level (a trigger on the page).
    std::vector<bool> analogue;
    // An axis's values run from axis_low to axis_high: the desktop reads -32768 to 32767,
    // the page the browser's -1 to 1 in steps of 1 / 65536.
    std::int32_t axis_low = -32768;
    std::int32_t axis_high = 32767;
    // The axes the monitor reads as X and Y, and the buttons it reads as A and B; -1 for
    // one the device lacks.
    std::array<int, 2> monitor_axes{-1, -1};
    std::array<int, 2> monitor_buttons{-1, -1};

    int axes() const { return static_cast<int>(axis_names.size()); }
    int buttons() const { return static_cast<int>(button_names.size()); }
    bool operator==(const StreamDevice&) const = default;
};

// One control's new value at its instant on the day-time line (microseconds since the
// local midnight of the day the session started). An axis's value is on the device's
// scale, a hat's is its bits, a button's 1 down and 0 up; level is an analogue button's.
struct ControlChange {
    std::int64_t day_us = 0;
    ControlKind kind = ControlKind::axis;
    int number = 0;
    std::int32_t value = 0;
    std::int32_t level = 0;
    bool operator==(const ControlChange&) const = default;
};

}  // namespace axisprobe
