// The live clock: steady time, local time of day and precise short waits.
#include "sdl/live_clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace axisprobe::sdl {

namespace {

// Linux lets a sleep of a normal thread end up to 50 us late, to save wake-ups; the port's
// waits are timed to the microsecond, so the thread that makes them asks for no slack
// (which its other sleeps then share).
void use_exact_timers() {
#ifdef __linux__
    thread_local bool done = false;
    if (!done) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        done = true;
    }
#endif
}

// The spin stretch follows the sleeps' lateness up and down by one step, so that about
// half the sleeps wake within it and spin the rest of the way; the other half return a
// few microseconds late, which a sample rate averaged over twenty passes hardly feels.
constexpr std::int64_t spin_step_ns = 1000;
constexpr std::int64_t least_spin_ns = 2000;

}  // namespace

LiveClock::LiveClock()
    : start_(std::chrono::steady_clock::now()), start_day_us_(local_time_of_day_us()) {}

std::int64_t LiveClock::now_us() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - start_)
        .count();
}

void LiveClock::sleep_until(std::int64_t deadline_us) const {
    std::this_thread::sleep_until(start_ + std::chrono::microseconds(deadline_us));
}

void LiveClock::wait_until(std::int64_t deadline_us) const {
    using std::chrono::steady_clock;
    use_exact_timers();
    const steady_clock::time_point deadline = start_ + std::chrono::microseconds(deadline_us);
    const steady_clock::time_point sleep_end = deadline - std::chrono::nanoseconds(spin_ns_);
    if (steady_clock::now() < sleep_end) {
        std::this_thread::sleep_until(sleep_end);
        const std::int64_t late_ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(steady_clock::now() - sleep_end)
                .count();
        spin_ns_ = std::clamp(late_ns > spin_ns_ ? spin_ns_ + spin_step_ns
                                                 : spin_ns_ - spin_step_ns,
                              least_spin_ns, spin_us * 1000);
    }
    while (steady_clock::now() < deadline) {
    }
}

std::int64_t LiveClock::local_time_of_day_us() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // A leap second shows as the last second of its minute.
    const std::int64_t seconds =
        local.tm_hour * 3600LL + local.tm_min * 60LL + std::min(local.tm_sec, 59);
    return seconds * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace axisprobe::sdl
