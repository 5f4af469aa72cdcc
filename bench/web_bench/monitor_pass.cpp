// One monitor pass in WebAssembly: the rig of bench/monitor_pass.cpp (scripted devices
// whose sampler costs no virtual time, the stick at rest and moving on every pass), timed
// by its own loop, since Google Benchmark does not build for the browser. Prints the mean
// time of a pass in microseconds, the best of several rounds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>

#ifdef WEB_BENCH_ASYNCIFY
#include <emscripten.h>
#endif

#include "app/fault_handler.h"
#include "app/program_state.h"
#include "app/sprites.h"
#include "machine/screen.h"
#include "monitor/layout.h"
#include "monitor/monitor.h"
#include "monitor/pointer.h"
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

#ifdef WEB_BENCH_ASYNCIFY
// Never set: it only puts a sleep on the call path, as the page's waits do, so that
// Asyncify instruments the pass as it does in the page.
volatile bool sleep_in_reads = false;
#endif

class SteeredStick final : public Devices {
public:
    explicit SteeredStick(Devices& inner) : inner_(inner) {}
    KeyString poll_key() override { return inner_.poll_key(); }
    std::int16_t read_axis(int axis) override {
        inner_.read_axis(axis);
#ifdef WEB_BENCH_ASYNCIFY
        if (sleep_in_reads) {
            emscripten_sleep(0);
        }
#endif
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

template <class Pass>
double best_us_per_pass(Pass&& pass) {
    constexpr int rounds = 7;
    constexpr int passes = 200'000;
    double best = std::numeric_limits<double>::max();
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < passes; ++i) {
            pass(i);
        }
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / passes);
    }
    return best;
}

}  // namespace

int main() {
    Rig rest;
    const double at_rest = best_us_per_pass([&](int) { monitor_pass(rest.monitor); });
    Rig moving;
    std::uint32_t k = 0;
    const double moved = best_us_per_pass([&](int) {
        ++k;
        moving.devices.counts[0] = static_cast<std::int16_t>((k * 7) % 256);
        moving.devices.counts[1] = static_cast<std::int16_t>((k * 11 + 50) % 256);
        monitor_pass(moving.monitor);
    });
    std::printf("monitor_pass_at_rest_us %.3f\nmonitor_pass_moving_us %.3f\n", at_rest, moved);
    return 0;
}
