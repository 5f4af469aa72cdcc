// The runner: the whole program on a headless display and scripted devices, and the text
// form of a snapshot.
#include "harness/run.h"

#include <stdexcept>

#include "app/program.h"
#include "machine/font.h"
#include "machine/screen.h"
#include "machine/utf8.h"
#include "scenario/reader.h"
#include "scripted/headless_display.h"
#include "scripted/scripted_devices.h"

namespace axisprobe::harness {

using scenario::Scenario;
using scenario::ScenarioError;
using scripted::HeadlessDisplay;
using scripted::RunStopped;
using scripted::ScenarioEnd;
using scripted::ScriptedDevices;

namespace {

// Runs the whole program on scripted devices and a headless display, and turns the screen into
// snapshots. The run's callbacks go onto the devices before the program starts, so snapshots, log
// lines and watch questions come up while it runs. The way the run ends, by return or by
// exception, decides the exit status, and the final screen, log and end time are gathered after
// that.
void append_row_number(std::string& out, int row) {
    // Rows below 10 get a leading zero, so row 7 starts with "07|" and row 12 with "12|", and the
    // columns line up.
    if (row < 10) {
        out += '0';
    }
    out += std::to_string(row);
    out += '|';
}

Snapshot take_snapshot(const Screen& screen, std::string name) {
    Snapshot snap;
    snap.name = std::move(name);
    snap.text = snapshot_text(screen);
    screen.render(snap.picture, snap.width, snap.height);
    return snap;
}

}  // namespace

// The first line reads like "mode text grid 80x25 window 1-25 cursor 1,1 colour 7". Rows and
// columns count from 1, as the loops below do.
std::string snapshot_text(const Screen& screen) {
    const int rows = screen.rows();
    const int columns = screen.columns();
    std::string out;
    out += screen.mode() == Mode::text ? "mode text" : "mode vga16";
    out += " grid " + std::to_string(columns) + "x" + std::to_string(rows);
    out += " window " + std::to_string(screen.window_top()) + "-" +
           std::to_string(screen.window_bottom());
    out += " cursor " + std::to_string(screen.cursor_row()) + "," +
           std::to_string(screen.cursor_column());
    out += " colour " + std::to_string(screen.text_colour()) + "\ntext\n";
    for (int r = 1; r <= rows; ++r) {
        append_row_number(out, r);
        for (int c = 1; c <= columns; ++c) {
            const Cell& cell = screen.cell(r, c);
            append_utf8(out, cell.printed ? cp437_to_unicode[cell.ch] : U' ');
        }
        out += "|\n";
    }
    out += "colours\n";
    for (int r = 1; r <= rows; ++r) {
        append_row_number(out, r);
        for (int c = 1; c <= columns; ++c) {
            const Cell& cell = screen.cell(r, c);
            // An unprinted cell is a dot here but a space in the text rows, which tells it from a
            // printed space. Only the low four bits pick the digit, so colour 0x1F would show as
            // "f".
            out += cell.printed ? "0123456789abcdef"[cell.colour & 0x0F] : '.';
        }
        out += "|\n";
    }
    return out;
}

RunResult run_scenario(const Scenario& scenario) { return run_scenario(scenario, RunHooks{}); }

RunResult run_scenario(const Scenario& scenario, const RunHooks& hooks) {
    // The display is given the devices' address and the screen the display, so this order of
    // construction matters; destruction runs in reverse.
    ScriptedDevices devices(scenario);
    HeadlessDisplay display(scenario.refusals, &devices);
    Screen screen(display);
    RunResult result;
    devices.on_snap([&](const std::string& name) {
        if (hooks.snapshot) {
            hooks.snapshot(take_snapshot(screen, name));
        } else {
            result.snapshots.push_back(take_snapshot(screen, name));
        }
        // Asked after the snapshot is taken, so the snapshot that stops a run is still handed out
        // or kept.
        if (hooks.keep_going && !hooks.keep_going(devices.now_us())) {
            throw RunStopped{};
        }
    });
    if (hooks.events) {
        devices.on_log(hooks.events);
    }
    devices.on_input(hooks.input);
    if (hooks.keep_going) {
        devices.on_watch(hooks.watch_every_us, [&] { return hooks.keep_going(devices.now_us()); });
    }
    // The "exit 0" log line is written only when the program returns by itself. Exceptions other
    // than the two caught here, such as one from a sink, leave without a result.
    try {
        result.exit_status = run_program(screen, devices);
        devices.log("exit " + std::to_string(result.exit_status));
    } catch (const ScenarioEnd&) {
        result.exit_status = 3;
    } catch (const RunStopped&) {
        result.exit_status = 1;
        result.stopped = true;
    }
    // Taken for all three endings, and put in the result without going through the snapshot hook.
    result.final_screen = take_snapshot(screen, "final");
    result.events_log = devices.events_log();
    result.end_time_us = devices.now_us();
    return result;
}

RunResult run_scenario_text(std::string_view text) {
    std::string cut_line;
    auto parsed = scenario::parse_scenario(text, "scenario", &cut_line);
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        throw std::invalid_argument(error->message);
    }
    // A test's scenario is whole by construction; one without its last newline would
    // lose that line without a word.
    if (!cut_line.empty()) {
        throw std::invalid_argument(cut_line);
    }
    return run_scenario(std::get<Scenario>(parsed));
}

}  // namespace axisprobe::harness
