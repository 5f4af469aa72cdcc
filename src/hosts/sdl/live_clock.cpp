// The live clock: steady time, local time of day and sleeps.
#include "sdl/live_clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "system/system.h"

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
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
}

void LiveClock::sleep_until(std::int64_t deadline_us) const {
    use_exact_timers();
    const auto deadline = start_ + std::chrono::microseconds(deadline_us);
    // A sleep ends at its deadline or later, never before. Windows sleeps whole
    // milliseconds and MinGW's threads cut the rest off, so a sleep there would end up to a
    // millisecond early (and one under a millisecond not sleep at all): each asks for the
    // rest rounded up to a millisecond.
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now()) {
#ifdef _WIN32
        std::this_thread::sleep_for(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
#else
        std::this_thread::sleep_until(deadline);
#endif
    }
}

std::int64_t LiveClock::local_time_of_day_us() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::tm local = system::local_time(now.tv_sec);
    // A leap second shows as the last second of its minute.
    const std::int64_t seconds =
        local.tm_hour * 3600LL + local.tm_min * 60LL + std::min(local.tm_sec, 59);
    return seconds * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace axisprobe::sdl
