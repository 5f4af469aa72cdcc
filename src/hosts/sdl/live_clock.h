// The live clock: a steady microsecond count, the local time of day, and short precise waits.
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

    // Returns at the steady instant deadline_us, never before and seldom more than a few
    // microseconds after: sleeps for the bulk of the wait and spins only the last stretch,
    // because a sleep wakes a little late. How late is learnt as it
    // goes (the stretch is the median lateness), so on a quiet machine the spin is a few
    // microseconds and on a busy one no more than spin_us. Waits come from one thread.
    void wait_until(std::int64_t deadline_us) const;

    // Sleeps without spinning, for waits whose end may come a little late.
    void sleep_until(std::int64_t deadline_us) const;

    // The local time of day now, in microseconds since midnight, from the wall clock.
    static std::int64_t local_time_of_day_us();

    // The longest stretch before a deadline that wait_until spins.
    static constexpr std::int64_t spin_us = 100;
    // The stretch it spins now, learnt from the sleeps so far.
    std::int64_t spin_now_ns() const { return spin_ns_; }

private:
    std::chrono::steady_clock::time_point start_;
    std::int64_t start_day_us_ = 0;
    mutable std::int64_t spin_ns_ = spin_us * 1000;
};

}  // namespace axisprobe::sdl
