// The program waiting at its title for ten minutes of virtual time: 60 million key polls
// through the scripted devices, the runner's hot path.
#include <benchmark/benchmark.h>

#include <variant>

#include "harness/run.h"
#include "scenario/reader.h"

namespace {

void title_wait(benchmark::State& state) {
    const auto parsed = axisprobe::scenario::parse_scenario("end 600\n", "title-wait");
    const auto& scenario = std::get<axisprobe::scenario::Scenario>(parsed);
    for (auto _ : state) {
        const auto result = axisprobe::harness::run_scenario(scenario);
        benchmark::DoNotOptimize(result.exit_status);
    }
    // 600 s of virtual time at 10 us a poll.
    state.counters["polls"] =
        benchmark::Counter(60e6, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(title_wait)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
