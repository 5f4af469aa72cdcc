// The frame scaled down for a window or canvas below 640 x 480: the whole frame (a resize,
// a new screen) and the rate read-out's region alone (the monitor at rest), at 320 x 240,
// 480 x 360 and 600 x 450.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "machine/frame.h"
#include "machine/scale_down.h"

namespace {

using namespace axisprobe;

std::vector<std::uint8_t> busy_frame() {
    std::mt19937 random(1);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(frame_width) * frame_height);
    for (std::uint8_t& p : frame) {
        p = static_cast<std::uint8_t>(random() % 16);
    }
    return frame;
}

void scale(benchmark::State& state, const Region& frame_region) {
    const int width = static_cast<int>(state.range(0));
    const ScaleDown scaler(frame_width, frame_height, width, width * 3 / 4);
    const std::vector<std::uint8_t> frame = busy_frame();
    const Region shown = scaler.shown_region(frame_region);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(shown.width) *
                                   static_cast<std::size_t>(shown.height));
    for (auto _ : state) {
        scaler.scale(frame.data(), shown, out.data(), shown.width);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ScaleDownWholeFrame(benchmark::State& state) {
    scale(state, Region{0, 0, frame_width, frame_height});
}
BENCHMARK(BM_ScaleDownWholeFrame)->Arg(320)->Arg(480)->Arg(600)->Unit(benchmark::kMicrosecond);

// Row 35, columns 22 to 31 of the monitor's 80 x 60 grid.
void BM_ScaleDownRateReadout(benchmark::State& state) { scale(state, Region{168, 272, 80, 8}); }
BENCHMARK(BM_ScaleDownRateReadout)->Arg(320)->Arg(480)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
