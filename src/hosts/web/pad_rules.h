// Joystick A from the browser's gamepads: what the page's address asks for, the pads as the
// live choice rule sees them, which pad and which of its controls feed the program (and
// what of the address's choice no pad gives), the keys a pad's buttons give, and an axis
// value as a count.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "live/device_choice.h"
#include "machine/key_string.h"

namespace axisprobe::web {

// The text with each %XX as its byte and each '+' as a space, as browsers write a query;
// a '%' not followed by two hexadecimal digits stays as it is.
std::string percent_decoded(std::string_view text);

// What the page's address asks for: ?pad=N|NAME&axes=X,Y&buttons=A,B, each part on its
// own and read as the desktop program reads --joystick, --axes and --buttons (places and
// numbers 0 to 255, the game controllers' names in any case, a pad by a part of its id).
// A part it cannot read keeps the default and is refused in words.
struct QueryChoice {
    live::DeviceChoice choice;
    std::vector<std::string> refusals;  // "axes: \"5\" is not two axes X,Y (...)"
};
QueryChoice parse_pad_query(std::string_view query);

// A pad of the browser's list as the page reads it.
struct PadDescription {
    std::string id;
    bool standard = false;  // the standard mapping: the layout every browser gives known pads
    int axes = 0;           // the browser's own
    int buttons = 0;
};

// The pad for the choice rule: the standard mapping's names (leftx, a, dpup, ...), and its
// two analogue triggers (buttons 6 and 7) as two more axes after the browser's own,
// named lefttrigger and righttrigger, as desktop game controllers give them.
live::DeviceInfo device_info(const PadDescription& pad);

// Where the page reads one of a pad's axes from: one of the browser's axes, or the value
// of a button (a trigger) as an axis, rest -1 and fully pressed 1.
struct AxisSource {
    bool from_button = false;
    int number = 0;
    bool operator==(const AxisSource&) const = default;
};
AxisSource axis_source(const PadDescription& pad, int axis);

// Which pad feeds the program and which of its controls are X, Y, A and B.
struct PadFeed {
    std::optional<int> pad;  // its place in the browser's list; nothing: no pad
    live::Wiring wiring;
    // What of the choice no pad gives, a line each ("no pad is at place 99", "pad 0
    // \"Pedals\": has 1 axis, no axis 1"): the feed is then the choice's fallback.
    std::vector<std::string> notes;
    bool operator==(const PadFeed&) const = default;
};

// The feed for the choice, with pads the browser's list (a slot without a pad as nothing):
// the pad in use while the choice still names it and it fits; else the first that the
// choice names and fits, as the desktop takes it (one with a button first), held to by its
// id when it was named by place; else, told in notes, the same without the choice of pad,
// and else the default choice's (the first pad with two axes and a button, else the first
// with two axes).
PadFeed feed_for(live::DeviceChoice& choice, std::optional<int> in_use,
                 std::span<const std::optional<live::DeviceInfo>> pads);

// The keys that buttons newly pressed give (pressed: one bit a button, the first 32 of
// each pad of the list). At a screen that waits for any key, a press on any pad gives one
// Enter; elsewhere the standard mapping's buttons of the pad in use give keys, unless
// they are its fire buttons: start Enter, back Esc, the d-pad the arrows, X F1, Y F2, the
// left shoulder F3, the right F4 and the left stick's press F5, so that a pad alone
// reaches every screen.
std::vector<KeyString> keys_for_presses(std::span<const std::uint32_t> newly_pressed,
                                        const PadFeed& feed, bool standard_in_use,
                                        bool any_key_screen);

// An axis value a from -1 to 1 as a count: min(255, floor((a + 1) x 128)); values outside
// the range read as the nearest end, and NaN as 0.
std::int16_t count_of(double value);

}  // namespace axisprobe::web
