// What presenting costs, two ways, in a window of twice the picture's size: the live
// display (the window's surface, scaled here, sent by the rectangles that changed) against
// SDL's renderer with a streaming texture updated by the same rectangles, then copied
// scaled and presented whole. Each iteration is one present of a monitor-like change (the
// pointer moved, a read-out printed) or of a whole new frame. CPU is of the whole process
// (the renderer's OpenGL may run threads) and, under X, of the X server (server_us).
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/default/bench/bench_sdl_present
// Without DISPLAY SDL's dummy video driver is used (no server, software renderer).

// A build without the live platform (AXISPROBE_SDL off) has nothing to measure here.
#if !__has_include(<SDL.h>)
int main() { return 0; }
#else
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cpu_use.h"
#include "machine/frame.h"
#include "machine/palette.h"
#include "machine/screen.h"
#include "sdl/live_clock.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"

namespace {

using namespace axisprobe;

constexpr int window_width = 2 * frame_width;
constexpr int window_height = 2 * frame_height;

struct AcceptAll : Display {
    bool can_show_mode(Mode) override { return true; }
    bool can_show_grid(Mode, int, int) override { return true; }
};

void draw_picture(Screen& screen, int seed) {
    screen.set_mode(Mode::vga16);
    screen.set_width(std::nullopt, 60);
    for (int y = 0; y < Screen::height_px; y += 2) {
        screen.draw_line(0, y, Screen::width_px - 1, Screen::height_px - 1 - y, (y + seed) % 16);
    }
}

// A change of every pixel of the picture, cheap to make: an image of the whole screen
// put by XOR.
class WholeChange {
public:
    explicit WholeChange(Screen& screen) : screen_(screen) {
        image_.pixels.assign(static_cast<std::size_t>(frame_width) * frame_height, 5);
    }
    void step() { screen_.put_xor(0, 0, image_); }

private:
    Screen& screen_;
    Image image_{frame_width, frame_height, {}};
};

// The work of a monitor pass that moved the stick: the 13 x 13 pointer moved by XOR and a
// count read-out printed anew.
class MonitorLike {
public:
    explicit MonitorLike(Screen& screen) : screen_(screen) {
        draw_picture(screen_, 0);
        for (int i = 0; i < 13 * 13; ++i) {
            pointer_.pixels.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? 15 : 0));
        }
        screen_.put_xor(x_, 200, pointer_);
    }
    void step() {
        screen_.put_xor(x_, 200, pointer_);
        x_ = x_ >= 500 ? 100 : x_ + 3;
        screen_.put_xor(x_, 200, pointer_);
        screen_.set_color(11);
        screen_.locate(18, 22);
        screen_.print_number(static_cast<std::int16_t>(x_), false);
    }

private:
    Screen& screen_;
    Image pointer_{13, 13, {}};
    int x_ = 100;
};

// SDL's renderer the usual way: a streaming 640 x 480 texture brought up to date by the
// changed rectangles, copied scaled by whole steps, the whole window presented.
class RendererPresenter {
public:
    RendererPresenter() {
        window_ = SDL_CreateWindow("AXISPROBE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   window_width, window_height, SDL_WINDOW_RESIZABLE);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) {
            return;
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frame_width, frame_height);
        SDL_RenderSetLogicalSize(renderer_, frame_width, frame_height);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    }
    ~RendererPresenter() {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
    }
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    bool ready() const { return renderer_ != nullptr && texture_ != nullptr; }
    std::string name() const {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        return info.name;
    }

    void present(Screen& screen) {
        const std::uint8_t* frame = frame_pixels(screen, scratch_);
        for (const Region& change : screen.take_changes()) {
            const Region r = frame_region(screen, change);
            const SDL_Rect rect{r.x, r.y, r.width, r.height};
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture_, &rect, &pixels, &pitch) != 0) {
                continue;
            }
            for (int y = 0; y < r.height; ++y) {
                const std::uint8_t* in =
                    frame + static_cast<std::size_t>(r.y + y) * frame_width + r.x;
                auto* out = reinterpret_cast<std::uint32_t*>(
                    static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
                for (int x = 0; x < r.width; ++x) {
                    out[x] = 0xFF000000U | palette_rgb[in[x] & 0x0F];
                }
            }
            SDL_UnlockTexture(texture_);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    FrameScratch scratch_;
};

void use_drivers() {
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Runs the iterations, each one change then one present, and reports the X server's CPU
// per present beside the process's own.
template <typename Change, typename Present>
void run_presents(benchmark::State& state, Change change, Present present) {
    const int server = bench::x_server_pid();
    const double server_start = bench::cpu_seconds_of(server);
    for (auto _ : state) {
        change();
        present();
    }
    if (server != 0) {
        state.counters["server_us"] =
            benchmark::Counter((bench::cpu_seconds_of(server) - server_start) * 1e6,
                               benchmark::Counter::kAvgIterations);
    }
}

void surface_presents(benchmark::State& state, bool whole) {
    use_drivers();
    sdl::SdlLibrary library;
    sdl::LiveClock clock;
    sdl::SdlDisplay display(clock);
    SDL_SetWindowSize(display.window(), window_width, window_height);
    SDL_PumpEvents();
    display.window_event(SDL_WindowEvent{SDL_WINDOWEVENT, 0, 0, SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0,
                                         0, window_width, window_height});
    Screen screen(display);
    display.attach(screen);
    MonitorLike monitor(screen);
    WholeChange everything(screen);
    display.draw();
    display.present();
    run_presents(
        state,
        [&] {
            if (whole) {
                everything.step();
            } else {
                monitor.step();
            }
        },
        [&] {
            display.draw();
            display.present();
        });
    state.counters["pixels_sent"] = static_cast<double>(display.pixels_sent());
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", window surface");
}

void renderer_presents(benchmark::State& state, bool whole) {
    use_drivers();
    sdl::SdlLibrary library;
    AcceptAll accept;
    Screen screen(accept);
    RendererPresenter presenter;
    if (!presenter.ready()) {
        const std::string failure = std::string("no renderer: ") + SDL_GetError();
        state.SkipWithError(failure.c_str());
        return;
    }
    MonitorLike monitor(screen);
    WholeChange everything(screen);
    presenter.present(screen);
    run_presents(
        state,
        [&] {
            if (whole) {
                everything.step();
            } else {
                monitor.step();
            }
        },
        [&] { presenter.present(screen); });
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", renderer " + presenter.name());
}

void BM_SurfaceMonitorChange(benchmark::State& state) { surface_presents(state, false); }
void BM_RendererMonitorChange(benchmark::State& state) { renderer_presents(state, false); }
void BM_SurfaceWholeFrame(benchmark::State& state) { surface_presents(state, true); }
void BM_RendererWholeFrame(benchmark::State& state) { renderer_presents(state, true); }
// The renderer's first: under Xvfb a renderer made after a window surface in the same
// process (SDL restarted between them) may fail to start.
BENCHMARK(BM_RendererMonitorChange)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererWholeFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceMonitorChange)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceWholeFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Colour indices to 32-bit pixels for a whole frame, the conversion every way shares.
void BM_ConvertFrame(benchmark::State& state) {
    AcceptAll display;
    Screen screen(display);
    draw_picture(screen, 0);
    std::vector<std::uint32_t> out(std::size_t{frame_width} * frame_height);
    FrameScratch scratch;
    for (auto _ : state) {
        rows_to_argb(frame_pixels(screen, scratch), 0, frame_height, out.data(), frame_width);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#endif
