// The whole program on the live platform, run in-process: CPU use at the title wait and at
// the monitor at rest (no stick), and the time from a stick move to the presented picture
// that shows it. Meant to run under Xvfb:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/sdl/bench/bench_sdl_program
// Without DISPLAY it uses SDL's dummy video driver.

// A build without the live platform (AXISPROBE_SDL off) has nothing to measure here.
#if !__has_include(<SDL.h>)
int main() { return 0; }
#else
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "machine/screen.h"
#include "sdl/live_clock.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"

namespace {

using namespace axisprobe;

double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The program on its own thread, which makes and uses every SDL object of the run; the
// benchmark's thread only pushes events and moves the virtual stick, which SDL allows.
class LiveRun {
public:
    explicit LiveRun(bool with_stick) {
        if (std::getenv("DISPLAY") == nullptr) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        thread_ = std::thread([this, with_stick] { run(with_stick); });
        while (!started_) {
            sleep_ms(1);
        }
    }
    ~LiveRun() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        thread_.join();
    }

    void press_enter() {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.state = SDL_PRESSED;
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        SDL_PushEvent(&key);
    }
    void move_x(Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, 0, value); }

    // Waits until a present shows a screen for which `shown` holds; returns the instant of
    // that present (steady microseconds of the run's clock), or -1 after timeout_ms.
    std::int64_t wait_for_present(std::function<bool(const Screen&)> shown, int timeout_ms) {
        {
            std::lock_guard lock(mutex_);
            wanted_ = std::move(shown);
            seen_at_us_ = -1;
        }
        for (int waited = 0; waited < timeout_ms * 10; ++waited) {
            {
                std::lock_guard lock(mutex_);
                if (seen_at_us_ >= 0) {
                    wanted_ = nullptr;
                    return seen_at_us_;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::lock_guard lock(mutex_);
        wanted_ = nullptr;
        return -1;
    }

    std::int64_t now_us() const { return clock_.now_us(); }
    std::int64_t refresh_interval_us() const { return refresh_interval_us_; }

private:
    void run(bool with_stick) {
        sdl::SdlLibrary library;
        if (with_stick) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = 2;
            desc.nbuttons = 2;
            stick_ = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
        }
        sdl::SdlDisplay display(clock_);
        Screen screen(display);
        display.attach(screen);
        display.after_present([&] {
            std::lock_guard lock(mutex_);
            if (wanted_ && seen_at_us_ < 0 && wanted_(screen)) {
                seen_at_us_ = display.last_present_us();
                seen_start_us_ = display.last_present_start_us();
            }
        });
        refresh_interval_us_ = display.refresh_interval_us();
        sdl::SdlDevices devices(clock_, &display);
        started_ = true;
        run_program(screen, devices);
        if (stick_ != nullptr) {
            SDL_JoystickClose(stick_);
        }
    }

    sdl::LiveClock clock_;
    std::thread thread_;
    std::atomic<bool> started_{false};
    SDL_Joystick* stick_ = nullptr;
    std::int64_t refresh_interval_us_ = 0;
    std::mutex mutex_;
    std::function<bool(const Screen&)> wanted_;
    std::int64_t seen_at_us_ = -1;
    std::int64_t seen_start_us_ = -1;

public:
    // When the present found by the last wait_for_present began.
    std::int64_t seen_start_us() {
        std::lock_guard lock(mutex_);
        return seen_start_us_;
    }
};

// The text of one screen row (1-based), as printed.
std::string row_text(const Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= screen.columns(); ++column) {
        text += static_cast<char>(screen.cell(row, column).ch);
    }
    return text;
}

bool on_monitor(const Screen& screen) {
    return screen.mode() == Mode::vga16 && screen.rows() == 60 &&
           row_text(screen, 18).find("Measured Value") != std::string::npos;
}

// The X axis's count read-out (the second "Measured Value" row) shows `count`.
bool x_count_shows(const Screen& screen, int count) {
    if (!on_monitor(screen)) {
        return false;
    }
    const std::string row = row_text(screen, 18);
    const std::string value = row.substr(row.find(':') + 1);
    return std::stoi(value) == count;
}

void measure_cpu(benchmark::State& state, bool monitor) {
    LiveRun run(false);
    if (monitor) {
        run.press_enter();
        run.wait_for_present(on_monitor, 5000);
    }
    sleep_ms(1000);  // settle
    for (auto _ : state) {
        const double cpu_start = process_cpu_seconds();
        const auto wall_start = std::chrono::steady_clock::now();
        sleep_ms(5000);
        const double cpu = process_cpu_seconds() - cpu_start;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
    }
}

void BM_TitleWaitCpu(benchmark::State& state) { measure_cpu(state, false); }
void BM_MonitorAtRestCpu(benchmark::State& state) { measure_cpu(state, true); }
BENCHMARK(BM_TitleWaitCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MonitorAtRestCpu)->Iterations(1)->Unit(benchmark::kSecond);

// Each iteration moves the stick to a new X position at an unplanned moment and times
// until the end of the first present whose picture shows the new count (the counters
// *_start_ms time until that present began, leaving out what the present itself takes).
void BM_StickMoveToPresent(benchmark::State& state) {
    LiveRun run(true);
    run.press_enter();
    if (run.wait_for_present(on_monitor, 5000) < 0) {
        state.SkipWithError("the monitor never showed");
        return;
    }
    std::vector<double> latencies_ms;
    std::vector<double> to_start_ms;
    int step = 0;
    for (auto _ : state) {
        sleep_ms(20 + (step * 7) % 23);
        const int count = step % 2 == 0 ? 200 : 60;
        ++step;
        const std::int64_t moved = run.now_us();
        run.move_x(static_cast<Sint16>(count * 256 - 32768));
        const std::int64_t shown =
            run.wait_for_present([count](const Screen& s) { return x_count_shows(s, count); },
                                 2000);
        if (shown < 0) {
            state.SkipWithError("the move never showed");
            return;
        }
        latencies_ms.push_back(static_cast<double>(shown - moved) / 1000.0);
        to_start_ms.push_back(static_cast<double>(run.seen_start_us() - moved) / 1000.0);
        state.SetIterationTime(latencies_ms.back() / 1000.0);
    }
    std::sort(latencies_ms.begin(), latencies_ms.end());
    state.counters["median_ms"] = latencies_ms[latencies_ms.size() / 2];
    state.counters["p95_ms"] = latencies_ms[latencies_ms.size() * 95 / 100];
    state.counters["max_ms"] = latencies_ms.back();
    std::sort(to_start_ms.begin(), to_start_ms.end());
    state.counters["p95_start_ms"] = to_start_ms[to_start_ms.size() * 95 / 100];
    state.counters["max_start_ms"] = to_start_ms.back();
    state.counters["limit_ms"] = static_cast<double>(run.refresh_interval_us()) / 1000.0 + 2.0;
}
BENCHMARK(BM_StickMoveToPresent)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#endif
