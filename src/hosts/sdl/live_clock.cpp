// The live clock: steady time, local time of day and sleeps.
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
// waits are timed to the microsecond, so the thread that sleeps asks for no slack.
void use_exact_timers() {
#ifdef __linux__
    thread_local bool done = false;
    if (!done) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        done = true;
    }
#endif
}

}  // namespace

LiveClock::LiveClock()
    : start_(std::chrono::steady_clock::now()), start_day_us_(local_time_of_day_us()) {}

std::int64_t LiveClock::now_us() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - start_)
        .count();
}

void LiveClock::sleep_until(std::int64_t deadline_us) const {
    use_exact_timers();
    std::this_thread::sleep_until(start_ + std::chrono::microseconds(deadline_us));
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
