// Test rigs for the monitor: devices the test steers call by call, and a monitor built on
// a real Screen.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/fault_handler.h"
#include "app/program_state.h"
#include "app/monitor_opening.h"
#include "monitor/monitor.h"
#include "monitor/pointer.h"
#include "machine/devices.h"
#include "machine/screen.h"
#include "scripted/headless_display.h"

namespace axisprobe::testing {

// Devices whose every answer the test sets: axis counts, button states, clock readings
// (one per call, the last one repeating) and a key queue.
class SteeredDevices final : public Devices {
public:
    KeyString poll_key() override {
        ++polls;
        if (keys.empty()) {
            return {};
        }
        const KeyString key = keys.front();
        keys.pop_front();
        return key;
    }
    std::int16_t read_axis(int axis) override { return counts[static_cast<std::size_t>(axis)]; }
    std::int16_t button_down(Button button) override {
        ++down_queries;
        return down[static_cast<std::size_t>(button)];
    }
    std::int16_t button_latched(Button button) override {
        const auto i = static_cast<std::size_t>(button);
        const std::int16_t seen = latched[i];
        latched[i] = 0;
        return seen;
    }
    float seconds_since_midnight() override {
        if (clock.size() > 1) {
            const float t = clock.front();
            clock.pop_front();
            return t;
        }
        return clock.empty() ? 0.0F : clock.front();
    }
    void tone(int /*frequency_hz*/, float /*duration_ticks*/) override {}
    void beep() override { ++beeps; }
    void fault_seen(FaultKind kind) override { faults.push_back(kind); }

    std::deque<KeyString> keys;
    std::array<std::int16_t, 2> counts{};  // [0] X, [1] Y
    std::array<std::int16_t, 2> down{};
    std::array<std::int16_t, 2> latched{};
    std::deque<float> clock;
    int polls = 0;
    int down_queries = 0;
    int beeps = 0;
    std::vector<FaultKind> faults;
};

// The monitor screen as the program opens it after start-up (open_monitor_screen), nulls
// at 128, and start_monitor done.
struct MonitorRig {
    MonitorRig() : MonitorRig(NullSettings{}) {}
    explicit MonitorRig(NullSettings start_nulls) {
        program.program_stage = 2;
        screen.set_mode(Mode::vga16);
        sprites = open_monitor_screen(out);
        program.nulls = start_nulls;
        start_monitor(monitor);
    }

    // One pass with the stick at these counts.
    void pass(std::int16_t y_count, std::int16_t x_count) {
        devices.counts = {x_count, y_count};
        monitor_pass(monitor);
    }

    // The characters printed at a row from a column on.
    std::string text(int row, int column, int length) const {
        std::string s;
        for (int c = column; c < column + length; ++c) {
            const Cell& cell = screen.cell(row, c);
            s += cell.printed ? static_cast<char>(cell.ch) : ' ';
        }
        return s;
    }

    scripted::HeadlessDisplay display;
    Screen screen{display};
    SteeredDevices devices;
    Program program{screen, devices};
    ProgramFaults faults{program};
    StepScreen out{screen, faults};
    SpriteSet sprites;
    MonitorState& state = program.monitor;
    Monitor monitor{out, devices, program.monitor, program.nulls, sprites};
};

}  // namespace axisprobe::testing
