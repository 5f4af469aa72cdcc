// The live clock: steady time, local time of day and precise short waits.
#include "sdl/live_clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace axisprobe::sdl {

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
    const std::int64_t sleep_end = deadline_us - spin_us;
    if (now_us() < sleep_end) {
        sleep_until(sleep_end);
    }
    while (now_us() < deadline_us) {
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
