// Running the whole program on the scripted platform, and what the run leaves behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness/scenario.h"

namespace axisprobe {
class Screen;
}

namespace axisprobe::scripted {

struct Snapshot {
    std::string name;
    std::string text;                   // the text form written to NAME.txt
    int width = 0;                      // picture size: 640 x 480 in vga16,
    int height = 0;                     // columns*8 x rows*8 in text modes
    std::vector<std::uint8_t> picture;  // colour indices, row by row
};

struct RunResult {
    int exit_status = 0;  // 0 the program ended by itself, 3 the scenario's end came first
    std::vector<Snapshot> snapshots;
    Snapshot final_screen;  // named "final"
    std::string events_log;
    std::int64_t end_time_us = 0;
};

RunResult run_scenario(const Scenario& scenario);

// Parses and runs; throws std::invalid_argument with the refusal's message on a bad line.
RunResult run_scenario_text(std::string_view text);

// The text form of a snapshot (mode line, text rows, colour rows).
std::string snapshot_text(const Screen& screen);

}  // namespace axisprobe::scripted
