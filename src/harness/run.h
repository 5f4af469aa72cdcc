// Running the whole program on the scripted platform, and what the run leaves behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/scenario.h"

namespace axisprobe {
class DeviceWatcher;
class Screen;
}  // namespace axisprobe

namespace axisprobe::harness {

struct Snapshot {
    std::string name;
    std::string text;                   // the text form written to NAME.txt
    int width = 0;                      // picture size: 640 x 480 in vga16,
    int height = 0;                     // columns*8 x rows*8 in text modes
    std::vector<std::uint8_t> picture;  // colour indices, row by row
};

struct RunResult {
    // 0 the program ended by itself, 3 the scenario's end came first, 1 the watch stopped
    // the run (stopped is then true)
    int exit_status = 0;
    bool stopped = false;
    std::vector<Snapshot> snapshots;  // empty when a snapshot sink took them
    Snapshot final_screen;            // named "final"
    std::string events_log;           // empty when an events sink took its lines
    std::int64_t end_time_us = 0;
};

// What a run hands out as it goes, so that a run of many snapshots or a long events.log
// keeps none of them; an exception a sink throws ends the run and leaves run_scenario.
struct RunHooks {
    // Every snapshot, the moment it is taken.
    std::function<void(const Snapshot&)> snapshot;
    // Every events.log line (with its newline), the moment it happens.
    std::function<void(std::string_view line)> events;
    // Asked every watch_every_us of virtual time and after every snapshot, with the
    // virtual time; false stops the run there, the screen as it is (RunResult::stopped).
    std::function<bool(std::int64_t now_us)> keep_going;
    std::int64_t watch_every_us = 100'000;
    // Told every axis read and button change of the run (it must outlive the run).
    DeviceWatcher* input = nullptr;
};

// Keeps every snapshot and the events.log in the result.
RunResult run_scenario(const scenario::Scenario& scenario);
// Hands out what the hooks take; what they leave stays in the result (the final screen
// always does).
RunResult run_scenario(const scenario::Scenario& scenario, const RunHooks& hooks);

// Parses and runs; throws std::invalid_argument with the refusal's message on a bad line,
// or with the warning for a last line without its newline.
RunResult run_scenario_text(std::string_view text);

// The text form of a snapshot (mode line, text rows, colour rows).
std::string snapshot_text(const Screen& screen);

}  // namespace axisprobe::harness
