// The live clock: a steady microsecond count, the local time of day, and sleeps.
#pragma once

#include <chrono>
#include <cstdint>

namespace axisprobe::sdl {

class LiveClock {
public:
    LiveClock();

    // Microseconds on a steady clock since this clock was made.
    std::int64_t now_us() const;

    // A steady instant on the day-time line: microseconds since the local midnight of the
    // day the clock was made (past 86,400 s on later days). The clock-tick instants of the
    // button latch are counted on this line, so a change of the wall clock moves none.
    std::int64_t day_time_us(std::int64_t steady_us) const { return start_day_us_ + steady_us; }

    // Sleeps until the steady instant deadline_us; wakes a little late (the port's wait
    // spins the rest of its way).
    void sleep_until(std::int64_t deadline_us) const;

    // The local time of day now, in microseconds since midnight, from the wall clock.
    static std::int64_t local_time_of_day_us();

private:
    std::chrono::steady_clock::time_point start_;
    std::int64_t start_day_us_ = 0;
};

}  // namespace axisprobe::sdl
