// Running the whole program on the scripted platform, and what the run leaves behind.
#pragma once

#include <cstdint>
#include <functional>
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
    std::vector<Snapshot> snapshots;  // empty when a SnapshotSink took them
    Snapshot final_screen;  // named "final"
    std::string events_log;
    std::int64_t end_time_us = 0;
};

// Takes every snapshot the moment it is taken, so that a run of many keeps none; an
// exception it throws ends the run and leaves run_scenario.
using SnapshotSink = std::function<void(const Snapshot&)>;

// Keeps every snapshot in the result.
RunResult run_scenario(const Scenario& scenario);
// Hands every snapshot to the sink instead (the final screen stays in the result).
RunResult run_scenario(const Scenario& scenario, const SnapshotSink& sink);

// Parses and runs; throws std::invalid_argument with the refusal's message on a bad line.
RunResult run_scenario_text(std::string_view text);

// The text form of a snapshot (mode line, text rows, colour rows).
std::string snapshot_text(const Screen& screen);

}  // namespace axisprobe::scripted
