// One monitor pass in WebAssembly: the rig of bench/monitor_rig.h (scripted devices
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

#include "monitor_rig.h"

namespace {

using namespace axisprobe;
using bench::Rig;

#ifdef WEB_BENCH_ASYNCIFY
// Never set: it only puts a sleep on the call path, as the page's waits do, so that
// Asyncify instruments the pass as it does in the page.
volatile bool sleep_in_reads = false;
void maybe_sleep() {
    if (sleep_in_reads) {
        emscripten_sleep(0);
    }
}
#endif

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
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / passes);
    }
    return best;
}

}  // namespace

int main() {
    Rig rest;
#ifdef WEB_BENCH_ASYNCIFY
    rest.devices.after_read = maybe_sleep;
#endif
    const double at_rest = best_us_per_pass([&](int) { monitor_pass(rest.monitor); });
    Rig moving;
#ifdef WEB_BENCH_ASYNCIFY
    moving.devices.after_read = maybe_sleep;
#endif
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
