// The main loop: entering the monitor, the passes with their three key polls, and the
// command keys.
#include "app/main_loop.h"

#include "app/program.h"
#include "calibration/calibration.h"
#include "help/help_viewer.h"
#include "monitor/layout.h"
#include "monitor/nulls.h"
#include "monitor/pointer.h"

namespace axisprobe {

namespace {

struct CommandRow {
    KeyString key;
    Command command;
};

// Every key not listed does nothing: no key, plain characters (Esc, Enter, letters)
// and the other function and cursor keys.
constexpr CommandRow command_table[] = {
    {.key = keys::f1, .command = Command::quit},
    {.key = keys::f2, .command = Command::calibrate},
    {.key = keys::f3, .command = Command::help},
    {.key = keys::up, .command = Command::adjust_null},
    {.key = keys::down, .command = Command::adjust_null},
    {.key = keys::left, .command = Command::adjust_null},
    {.key = keys::right, .command = Command::adjust_null},
};

KeyString poll(Monitor& m) {
    return m.out.step([&] { return m.devices.poll_key(); });
}

// The rate group and the jump detector's stored steps run on across the calibration.
void calibrate_and_rebuild(Monitor& m) {
    m.out.step([&](Screen& screen) { run_null_calibration(screen, m.devices, m.nulls); });
    m.out.clear();
    m.out.step([](Screen& screen) { draw_plot_axes(screen); });
    m.out.step([](Screen& screen) { draw_monitor_labels(screen); });
    start_monitor(m);
    show_null_readouts(m);
}

void help_and_restore(Monitor& m) {
    m.out.step([&](Screen& screen) { run_help_viewer(screen, m.devices); });
    redraw_lower_labels(m.out);
}

}  // namespace

Command command_for(KeyString key) {
    for (const CommandRow& row : command_table) {
        if (row.key == key) {
            return row.command;
        }
    }
    return Command::none;
}

bool dispatch_key(Monitor& m, KeyString key) {
    switch (command_for(key)) {
        case Command::quit: return false;
        case Command::calibrate: calibrate_and_rebuild(m); break;
        case Command::help: help_and_restore(m); break;
        case Command::adjust_null: adjust_null(m, key); break;
        case Command::none: break;
    }
    return true;
}

void enter_monitor(Monitor& m) {
    // The read-outs already show "128", written with the labels.
    m.nulls.x_null = 128;
    m.nulls.y_null = 128;
    start_monitor(m);
    main_loop(m);
}

void main_loop(Monitor& m) {
    // One command per pass: the polls before and after the command's drop up to two
    // more waiting keys, so auto-repeat does not pile up behind a slow pass.
    for (;;) {
        poll(m);
        monitor_pass(m);
        if (m.watch != nullptr) {
            m.watch->after_pass(m.state, m.nulls);
        }
        if (!dispatch_key(m, poll(m))) {
            return;
        }
        poll(m);
    }
}

}  // namespace axisprobe
