// The monitor-pass rig that the native and the WebAssembly benchmarks share: the program
// drawn up to its first pass on scripted devices whose sampler costs no virtual time, the
// stick's counts set by the benchmark before each pass.
#pragma once

#include <cstdint>
#include <limits>

#include "app/fault_handler.h"
#include "app/monitor_opening.h"
#include "app/program_state.h"
#include "machine/screen.h"
#include "monitor/monitor.h"
#include "monitor/pointer.h"
#include "scripted/headless_display.h"
#include "scripted/scripted_devices.h"

namespace axisprobe::bench {

inline scenario::Scenario zero_cost_sampler() {
    scenario::Scenario scenario;
    scenario.costs.read_axis_port = false;
    scenario.costs.read_axis_us = 0;
    scenario.end_us = std::numeric_limits<std::int64_t>::max() / 2;
    return scenario;
}

// The scripted devices with the stick's counts set by the benchmark; after_read, when set,
// runs on every axis read (the page's build puts a possible sleep there).
class SteeredStick final : public Devices {
public:
    explicit SteeredStick(Devices& inner) : inner_(inner) {}
    KeyString poll_key() override { return inner_.poll_key(); }
    std::int16_t read_axis(int axis) override {
        inner_.read_axis(axis);  // the call's virtual cost and bookkeeping
        if (after_read != nullptr) {
            after_read();
        }
        return counts[static_cast<std::size_t>(axis)];
    }
    std::int16_t button_down(Button b) override { return inner_.button_down(b); }
    std::int16_t button_latched(Button b) override { return inner_.button_latched(b); }
    float seconds_since_midnight() override { return inner_.seconds_since_midnight(); }
    void tone(int hz, float ticks) override { inner_.tone(hz, ticks); }
    void beep() override { inner_.beep(); }
    void fault_seen(FaultKind kind) override { inner_.fault_seen(kind); }

    std::int16_t counts[2] = {128, 128};
    void (*after_read)() = nullptr;

private:
    Devices& inner_;
};

struct Rig {
    Rig() {
        program.program_stage = 2;
        screen.set_mode(Mode::vga16);
        sprites = open_monitor_screen(out);
        start_monitor(monitor);
    }

    scripted::ScriptedDevices scripted{zero_cost_sampler()};
    SteeredStick devices{scripted};
    scripted::HeadlessDisplay display;
    Screen screen{display};
    Program program{screen, devices};
    ProgramFaults faults{program};
    StepScreen out{screen, faults};
    SpriteSet sprites;
    Monitor monitor{out, devices, program.monitor, program.nulls, sprites};
};

}  // namespace axisprobe::bench
