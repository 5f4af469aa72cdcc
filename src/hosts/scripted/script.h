// Script: what the scripted devices and display follow (per-call costs, timed device
// events, display refusals, the end of the run); a scenario file is parsed into one.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "machine/display.h"
#include "machine/key_string.h"

namespace axisprobe::scripted {

// Per-call costs in microseconds of virtual time; read_axis_port selects the sampler
// model (500 us + count x 2 us, 1,200 us for an axis that does not answer).
struct Costs {
    bool read_axis_port = true;
    std::int64_t read_axis_us = 0;  // used when read_axis_port is false
    std::int64_t poll_key_us = 10;
    std::int64_t button_down_us = 5;
    std::int64_t button_latched_us = 5;
    std::int64_t seconds_since_midnight_us = 1;
};

struct KeysEvent {
    std::vector<KeyString> keys;
};
struct AxisEvent {
    int axis = 0;                      // 0 X, 1 Y
    bool silent = false;               // the axis stops answering
    std::vector<std::int16_t> counts;  // one count, or a sequence whose last value holds
};
struct ButtonEvent {
    int button = 0;  // 0 A, 1 B
    bool down = false;
};
struct SnapEvent {
    std::string name;
};

struct Event {
    std::int64_t time_us = 0;  // virtual time since the program started
    int line = 0;              // line of the scenario file
    std::variant<KeysEvent, AxisEvent, ButtonEvent, SnapEvent> what;
};

struct Refusal {
    bool grid = false;  // a grid (columns x rows) rather than a mode
    Mode mode = Mode::vga16;
    int columns = 0;
    int rows = 0;
};

struct Scenario {
    std::int64_t clock_start_us = 12LL * 3600 * 1'000'000;  // time of day at start
    Costs costs;
    std::vector<Refusal> refusals;
    std::int64_t end_us = 600LL * 1'000'000;
    std::vector<Event> events;  // sorted by time, equal times in file order
};

}  // namespace axisprobe::scripted
