// What one present of the live display costs: converting the 640 x 480 frame to 32-bit
// pixels, and the whole present with upload. SDL's dummy video driver and software
// renderer unless SDL_VIDEODRIVER and SDL_RENDER_DRIVER say otherwise (run under Xvfb with
// SDL_VIDEODRIVER=x11 to include the X server).

// A build without the live platform (AXISPROBE_SDL off) has nothing to measure here.
#if !__has_include(<SDL.h>)
int main() { return 0; }
#else
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "machine/screen.h"
#include "machine/frame.h"
#include "sdl/live_clock.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"

namespace {

using namespace axisprobe;

void draw_picture(Screen& screen, int seed) {
    screen.set_mode(Mode::vga16);
    for (int y = 0; y < Screen::height_px; y += 2) {
        screen.draw_line(0, y, Screen::width_px - 1, Screen::height_px - 1 - y, (y + seed) % 16);
    }
}

void BM_ConvertFrame(benchmark::State& state) {
    struct : Display {
        bool can_show_mode(Mode) override { return true; }
        bool can_show_grid(Mode, int, int) override { return true; }
    } display;
    Screen screen(display);
    draw_picture(screen, 0);
    std::vector<std::uint32_t> out(std::size_t{frame_width} * frame_height);
    FrameScratch scratch;
    for (auto _ : state) {
        rows_to_argb(frame_pixels(screen, scratch), 0, frame_height, out.data(),
                          frame_width);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

// Two screens with pictures that differ in every row, shown in turn: every frame is
// converted and uploaded whole. With `present` false the frame only goes as far as the
// renderer (conversion, texture upload, the scaled copy); with it true it is presented.
void whole_frames(benchmark::State& state, bool present) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sdl::SdlLibrary library;
    sdl::LiveClock clock;
    sdl::SdlDisplay display(clock);
    Screen first(display);
    Screen second(display);
    draw_picture(first, 0);
    draw_picture(second, 1);
    bool which = false;
    for (auto _ : state) {
        display.attach(which ? first : second);
        which = !which;
        display.draw();
        if (present) {
            display.present();
        }
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(display.renderer(), &info);
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", " + info.name);
}
void BM_UploadWholeFrame(benchmark::State& state) { whole_frames(state, false); }
void BM_PresentWholeFrame(benchmark::State& state) { whole_frames(state, true); }
BENCHMARK(BM_UploadWholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#endif
