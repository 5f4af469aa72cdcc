// The cost of one monitor pass on the scripted platform with a sampler that costs no
// virtual time: the stick at rest, and both axes moving on every pass.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "monitor_rig.h"

namespace {

using namespace axisprobe;
using bench::Rig;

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
