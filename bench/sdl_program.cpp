// The whole program on the live platform, run in-process in a window of twice the
// picture's size: CPU use at the title wait and at the monitor at rest (with a virtual
// stick at its centre and without a stick, and with the stick and the session's report
// fed as axisprobe --report feeds it), the sample rate the monitor shows meanwhile, and
// the time from a stick move to the presented picture that shows it. Meant to run
// under Xvfb (software OpenGL), with a screen that holds the window:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/default/bench/bench_sdl_program
// Without DISPLAY it uses SDL's dummy video driver. The CPU figures are of this process
// over ten seconds of real time (getrusage), and of the X server (server_percent, from
// /proc) when it runs on this machine under the display's number.

// A build without the live platform (AXISPROBE_SDL off) has nothing to measure here.
#if !__has_include(<SDL.h>)
int main() { return 0; }
#else
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/program.h"
#include "cpu_use.h"
#include "machine/frame.h"
#include "machine/screen.h"
#include "live_session/live_session.h"
#include "report_files/live_report.h"
#include "sdl/live_clock.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"

namespace {

using namespace axisprobe;

using bench::cpu_seconds_of;
using bench::process_cpu_seconds;
using bench::x_server_pid;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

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

// The value after the label of a monitor row, or -1 when it shows none. A value too wide
// for its picture comes after a "%".
double value_on_row(const Screen& screen, int row) {
    const std::string text = row_text(screen, row);
    const std::size_t start = text.find_first_of("0123456789", text.find(':'));
    if (start == std::string::npos) {
        return -1.0;
    }
    try {
        return std::stod(text.substr(start));
    } catch (const std::exception&) {
        return -1.0;
    }
}

// The X axis's count read-out (the second "Measured Value" row) shows `count`.
bool x_count_shows(const Screen& screen, int count) {
    return on_monitor(screen) && static_cast<int>(value_on_row(screen, 18)) == count;
}

// What a run has beside the program: a stick (two axes and two buttons, or a pad of 6
// axes, 15 buttons and a hat), the devices window open from the start, and the session's
// report, fed and written into its folder at the end.
struct RunSetup {
    bool stick = false;
    bool pad = false;
    bool devices_window = false;
    std::filesystem::path report_folder;
};

RunSetup with_stick(bool pad = false, bool devices_window = false) {
    RunSetup setup;
    setup.stick = true;
    setup.pad = pad;
    setup.devices_window = devices_window;
    return setup;
}

// The program on its own thread, which makes and uses every SDL object of the run; the
// benchmark's thread only pushes events and moves the virtual stick, which SDL allows.
class LiveRun : PassWatch {
public:
    explicit LiveRun(RunSetup setup) : setup_(std::move(setup)) {
        if (std::getenv("DISPLAY") == nullptr) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        thread_ = std::thread([this] { run(); });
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
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    void press_enter() {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.state = SDL_PRESSED;
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        SDL_PushEvent(&key);
    }
    void move_x(Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, 0, value); }
    // Every control of the pad at once: each axis a step along its own sweep, the hat
    // round its eight places and a button pressed in turn, as a device reporting at each
    // call would move them.
    void move_every_control(int step) {
        for (int axis = 0; axis < 6; ++axis) {
            const int value = (step * (37 + 11 * axis)) % 65536 - 32768;
            SDL_JoystickSetVirtualAxis(stick_, axis, static_cast<Sint16>(value));
        }
        static constexpr Uint8 places[] = {SDL_HAT_UP,        SDL_HAT_RIGHTUP, SDL_HAT_RIGHT,
                                           SDL_HAT_RIGHTDOWN, SDL_HAT_DOWN,    SDL_HAT_LEFTDOWN,
                                           SDL_HAT_LEFT,      SDL_HAT_LEFTUP};
        SDL_JoystickSetVirtualHat(stick_, 0, places[(step / 50) % 8]);
        for (int button = 0; button < 15; ++button) {
            SDL_JoystickSetVirtualButton(stick_, button, (step / 20) % 15 == button);
        }
    }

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
    // How long the port's waits spin before their deadline, as learnt so far.
    double spin_us() const {
        const sdl::SdlDevices* devices = devices_.load();
        return devices == nullptr ? 0.0 : static_cast<double>(devices->spin_now_us());
    }
    std::int64_t refresh_interval_us() const { return refresh_interval_us_; }
    // When the present found by the last wait_for_present began.
    std::int64_t seen_start_us() {
        std::lock_guard lock(mutex_);
        return seen_start_us_;
    }

    // What the monitor showed since the last call: passes made, the sample rates shown
    // (as the sum of their inverses: the mean pass time the meter saw, which its clock's
    // hundredths do not bias), and the presents made.
    struct Tally {
        std::uint64_t passes = 0;
        double inverse_rate_sum = 0.0;
        std::uint64_t rates = 0;
        std::uint64_t presents = 0;
    };
    Tally take_tally() {
        std::lock_guard lock(mutex_);
        Tally t = tally_;
        tally_ = Tally{};
        return t;
    }

private:
    void after_pass(const MonitorState& state, const NullSettings& /*nulls*/) override {
        // The meter prints at the end of every twentieth pass and starts its count afresh.
        const double rate = state.rate_passes == 0 ? value_on_row(*screen_, 35) : -1.0;
        std::lock_guard lock(mutex_);
        ++tally_.passes;
        if (rate > 0.0) {
            tally_.inverse_rate_sum += 1.0 / rate;
            ++tally_.rates;
        }
    }

    void run() {
        sdl::SdlLibrary library;
        if (setup_.stick) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = setup_.pad ? 6 : 2;
            desc.nbuttons = setup_.pad ? 15 : 2;
            desc.nhats = setup_.pad ? 1 : 0;
            stick_ = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
        }
        sdl::SdlDisplay display(clock_);
        SDL_SetWindowSize(display.window(), 2 * frame_width, 2 * frame_height);
        Screen screen(display);
        screen_ = &screen;
        display.attach(screen);
        display.after_present([&] {
            std::lock_guard lock(mutex_);
            ++tally_.presents;
            if (wanted_ && seen_at_us_ < 0 && wanted_(screen)) {
                seen_at_us_ = display.last_present_us();
                seen_start_us_ = display.last_present_start_us();
            }
        });
        refresh_interval_us_ = display.refresh_interval_us();
        sdl::SdlDevices devices(clock_, &display);
        std::optional<session::LiveSession> live;
        std::string reason;
        if (setup_.devices_window && !devices.open_devices_window(reason)) {
            std::fprintf(stderr, "bench_sdl_program: no devices window: %s\n", reason.c_str());
        }
        if (!setup_.report_folder.empty()) {
            auto folder = std::make_shared<report::LiveReport>(setup_.report_folder.string());
            live.emplace(std::nullopt, true, [folder](const report::Figures& figures) {
                return folder->write(figures);
            });
            live->begin(devices.day_time_us(clock_.now_us()));
            devices.watch(&*live);
        }
        devices_ = &devices;
        started_ = true;
        run_program(screen, devices, this);
        devices_ = nullptr;
        devices.watch(nullptr);
        if (live && !live->finish(devices.day_time_us(clock_.now_us()))) {
            for (const std::string& line : live->failure_lines()) {
                std::fprintf(stderr, "bench_sdl_program: %s\n", line.c_str());
            }
        }
        if (stick_ != nullptr) {
            SDL_JoystickClose(stick_);
        }
    }

    sdl::LiveClock clock_;
    RunSetup setup_;
    std::thread thread_;
    std::atomic<bool> started_{false};
    std::atomic<const sdl::SdlDevices*> devices_{nullptr};
    SDL_Joystick* stick_ = nullptr;
    const Screen* screen_ = nullptr;
    std::int64_t refresh_interval_us_ = 0;
    std::mutex mutex_;
    std::function<bool(const Screen&)> wanted_;
    std::int64_t seen_at_us_ = -1;
    std::int64_t seen_start_us_ = -1;
    Tally tally_;
};

// The span of real time each CPU figure covers.
constexpr int measure_ms = 10'000;

void measure_cpu(benchmark::State& state, bool monitor, RunSetup setup, bool moving = false) {
    LiveRun run(std::move(setup));
    if (monitor) {
        run.press_enter();
        if (run.wait_for_present(on_monitor, 5000) < 0) {
            state.SkipWithError("the monitor never showed");
            return;
        }
    }
    // Moving: every control a step each millisecond, from a thread of its own.
    std::atomic<bool> moving_on{moving};
    std::thread mover([&] {
        for (int step = 0; moving_on; ++step) {
            run.move_every_control(step);
            sleep_ms(1);
        }
    });
    sleep_ms(1000);  // settle
    const int server = x_server_pid();
    for (auto _ : state) {
        run.take_tally();
        const double cpu_start = process_cpu_seconds();
        const double server_start = cpu_seconds_of(server);
        const auto wall_start = std::chrono::steady_clock::now();
        sleep_ms(measure_ms);
        const double cpu = process_cpu_seconds() - cpu_start;
        const double server_cpu = cpu_seconds_of(server) - server_start;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        const LiveRun::Tally tally = run.take_tally();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        if (server != 0) {
            state.counters["server_percent"] = 100.0 * server_cpu / wall;
        }
        state.counters["presents_per_s"] = static_cast<double>(tally.presents) / wall;
        state.counters["spin_us"] = run.spin_us();
        if (monitor) {
            state.counters["passes_per_s"] = static_cast<double>(tally.passes) / wall;
            state.counters["rate_shown"] =
                tally.rates > 0 ? static_cast<double>(tally.rates) / tally.inverse_rate_sum : 0;
        }
    }
    moving_on = false;
    mover.join();
}

void BM_TitleWaitCpu(benchmark::State& state) { measure_cpu(state, false, {}); }
void BM_MonitorAtRestCpu(benchmark::State& state) { measure_cpu(state, true, {}); }
void BM_MonitorStickAtRestCpu(benchmark::State& state) { measure_cpu(state, true, with_stick()); }
BENCHMARK(BM_TitleWaitCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MonitorAtRestCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MonitorStickAtRestCpu)->Iterations(1)->Unit(benchmark::kSecond);

// The same with the session's report fed every read and written at the end, into a folder
// of its own that is removed afterwards.
void BM_MonitorStickAtRestReportCpu(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("bench-sdl-program-report-" + std::to_string(::getpid()));
    RunSetup setup = with_stick();
    setup.report_folder = folder;
    measure_cpu(state, true, setup);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_MonitorStickAtRestReportCpu)->Iterations(1)->Unit(benchmark::kSecond);

// A pad of 6 axes, 15 buttons and a hat, at rest and with every control moving, with the
// devices window closed and open.
void BM_PadAtRestCpu(benchmark::State& state) { measure_cpu(state, true, with_stick(true)); }
void BM_PadAtRestDevicesWindowCpu(benchmark::State& state) {
    measure_cpu(state, true, with_stick(true, true));
}
void BM_PadMovingCpu(benchmark::State& state) { measure_cpu(state, true, with_stick(true), true); }
void BM_PadMovingDevicesWindowCpu(benchmark::State& state) {
    measure_cpu(state, true, with_stick(true, true), true);
}
BENCHMARK(BM_PadAtRestCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PadAtRestDevicesWindowCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PadMovingCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PadMovingDevicesWindowCpu)->Iterations(1)->Unit(benchmark::kSecond);

// Each iteration moves the stick to a new X position at an unplanned moment and times
// until the end of the first present whose picture shows the new count (the counters
// *_start_ms time until that present began, leaving out what the present itself takes).
void BM_StickMoveToPresent(benchmark::State& state) {
    LiveRun run(with_stick());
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
        const std::int64_t shown = run.wait_for_present(
            [count](const Screen& s) { return x_count_shows(s, count); }, 2000);
        if (shown < 0) {
            state.SkipWithError("the move never showed");
            return;
        }
        latencies_ms.push_back(static_cast<double>(shown - moved) / 1000.0);
        to_start_ms.push_back(static_cast<double>(run.seen_start_us() - moved) / 1000.0);
        state.SetIterationTime(latencies_ms.back() / 1000.0);
    }
    std::sort(latencies_ms.begin(), latencies_ms.end());
    const double refresh_ms = static_cast<double>(run.refresh_interval_us()) / 1000.0;
    state.counters["median_ms"] = latencies_ms[latencies_ms.size() / 2];
    state.counters["p95_ms"] = latencies_ms[latencies_ms.size() * 95 / 100];
    state.counters["max_ms"] = latencies_ms.back();
    std::sort(to_start_ms.begin(), to_start_ms.end());
    state.counters["p95_start_ms"] = to_start_ms[to_start_ms.size() * 95 / 100];
    state.counters["median_limit_ms"] = refresh_ms / 2.0 + 2.0;
    state.counters["p95_limit_ms"] = refresh_ms + 2.0;
}
BENCHMARK(BM_StickMoveToPresent)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#endif
