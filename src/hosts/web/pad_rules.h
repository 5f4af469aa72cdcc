// Joystick A from the browser's gamepads: which pad, axes and buttons are taken (the page's
// query may name them), and an axis value as a count.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace axisprobe::web {

// What the page's query names: ?pad=N&axes=X,Y&buttons=A,B, each part on its own; what it
// leaves out (or gives in a form that is not whole numbers) keeps the default.
struct PadChoice {
    std::optional<int> pad;             // default: the first suitable pad
    std::array<int, 2> axes{0, 1};      // X, Y
    std::array<int, 2> buttons{0, 1};   // A, B
};

PadChoice parse_pad_query(std::string_view query);

// One entry of the browser's gamepad list.
struct PadShape {
    bool connected = false;
    int axes = 0;
    int buttons = 0;
};

// A pad suits when it has at least two axes and one button.
bool suits(const PadShape& pad);

// The pad to use now: the named one while connected; else the one in use while it is
// still connected, or the first suitable one, or none.
std::optional<int> choose_pad(const PadChoice& choice, std::optional<int> in_use,
                              std::span<const PadShape> pads);

// An axis value a from -1 to 1 as a count: min(255, floor((a + 1) x 128)); values outside
// the range read as the nearest end, and NaN as 0.
std::int16_t count_of(double value);

}  // namespace axisprobe::web
