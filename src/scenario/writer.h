// The scenario writer: times and lines as a scenario file holds them, for what writes one
// (the recorder) and what tells a scenario's times (the run's log, the reader's refusals).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key_string.h"
#include "scenario/scenario.h"

namespace axisprobe::scenario {

// The one form of a scenario's times: seconds with six decimals, exact in microseconds
// ("3.000000", "0.000250").
std::string time_text(std::int64_t t_us);
// The same time without its trailing zeros, for a person's message: "3", "0.5", "1.000001".
std::string short_time_text(std::int64_t t_us);
// HH:MM:SS.hh of a time of day in microseconds since midnight, cut to the hundredth.
std::string clock_text(std::int64_t day_us);

// Whole lines, each with its newline.
std::string clock_line(std::int64_t day_us);                    // clock HH:MM:SS.hh
std::string cost_line(std::string_view call, std::int64_t us);  // cost CALL US
std::string refusal_line(const Refusal& refusal);  // display refuse grid CxR | mode MODE
std::string end_line(std::int64_t t_us);           // end T
std::string event_line(std::int64_t t_us, std::string_view what);  // at T WHAT

// What an event line says.
std::string axis_what(int axis, std::optional<std::int16_t> count);  // axis x 128 | silent
std::string button_what(int button, bool down);                      // button a down
// Keys given at one instant: a text when all are printable ASCII (text "ab\"c"), else
// their names (key F2 Enter). A key without a name is left out and given in nameless
// (" CODE" or " CODE+SCAN" each); empty when no key had a name.
std::string keys_what(const std::vector<KeyString>& keys, std::string& nameless);
// The device stream's lines. A device: device axes 6 hats 1 buttons 15 controller yes
// guid G pair X,Y,A,B scale LOW,HIGH axis-names leftx,... button-names a,... analogue 6
// name "NAME" (lists "-" when empty, a name left out empty), or device none. The changes
// of one instant in one word: pad a0:-1234,h0:9,b4:1,b6:1/40000 (axis, hat and button by
// number, value, and an analogue button's level after '/').
std::string device_what(const StreamDevice* device);
std::string controls_what(std::span<const ControlChange> changes);

}  // namespace axisprobe::scenario
