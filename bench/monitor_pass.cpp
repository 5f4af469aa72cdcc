// The cost of one monitor pass on the scripted platform with a sampler that costs no
// virtual time: the stick at rest, and both axes moving on every pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "app/fault_handler.h"
#include "app/program_state.h"
#include "app/sprites.h"
#include "monitor/layout.h"
#include "monitor/monitor.h"
#include "monitor/pointer.h"
#include "machine/screen.h"
#include "scripted/headless_display.h"
#include "scripted/scripted_devices.h"

namespace {

using namespace axisprobe;

scripted::Scenario zero_cost_sampler() {
    scripted::Scenario scenario;
    scenario.costs.read_axis_port = false;
    scenario.costs.read_axis_us = 0;
    scenario.end_us = std::numeric_limits<std::int64_t>::max() / 2;
    return scenario;
}

// The scripted devices with the stick's counts set by the benchmark on every pass.
class SteeredStick final : public Devices {
public:
    explicit SteeredStick(Devices& inner) : inner_(inner) {}
    KeyString poll_key() override { return inner_.poll_key(); }
    std::int16_t read_axis(int axis) override {
        inner_.read_axis(axis);  // the call's virtual cost and bookkeeping
        return counts[static_cast<std::size_t>(axis)];
    }
    std::int16_t button_down(Button b) override { return inner_.button_down(b); }
    std::int16_t button_latched(Button b) override { return inner_.button_latched(b); }
    float seconds_since_midnight() override { return inner_.seconds_since_midnight(); }
    void tone(int hz, float ticks) override { inner_.tone(hz, ticks); }
    void beep() override { inner_.beep(); }
    void fault_seen(FaultKind kind) override { inner_.fault_seen(kind); }

    std::int16_t counts[2] = {128, 128};

private:
    Devices& inner_;
};

struct Rig {
    Rig() {
        program.program_stage = 2;
        screen.set_mode(Mode::vga16);
        sprites = prepare_sprites(out);
        screen.set_width(std::nullopt, 60);
        draw_plot_axes(screen);
        draw_monitor_labels(screen);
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

void BM_monitor_pass_at_rest(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        monitor_pass(rig.monitor);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_monitor_pass_at_rest);

// Both counts change on every pass, by steps that keep the jump detector quiet half the
// time: the pointer, both pairs of arrows and both read-outs move each pass.
void BM_monitor_pass_moving(benchmark::State& state) {
    Rig rig;
    std::uint32_t k = 0;
    for (auto _ : state) {
        ++k;
        rig.devices.counts[0] = static_cast<std::int16_t>((k * 7) % 256);
        rig.devices.counts[1] = static_cast<std::int16_t>((k * 11 + 50) % 256);
        monitor_pass(rig.monitor);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_monitor_pass_moving);

}  // namespace

BENCHMARK_MAIN();
