// The fixed figures of the devices every platform emulates: the game port's axis timing,
// the standard beep, and the time-of-day clock read in hundredths.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "machine/clock_tick.h"

namespace axisprobe {

// An axis timer runs out after 500 us plus 2 us a count; an axis that does not answer
// holds the port for the whole sampling window.
inline constexpr std::int64_t port_base_us = 500;
inline constexpr std::int64_t port_us_per_count = 2;
inline constexpr std::int64_t port_window_us = 1200;
constexpr std::int64_t port_time_us(std::int16_t count) {
    return port_base_us + port_us_per_count * count;
}

inline constexpr int beep_hz = 800;
inline constexpr std::int64_t beep_us = 250'000;

// A tone's length in microseconds from its length in clock ticks. A day of tone is more
// than any session holds; NaN and negative lengths sound for no time.
inline std::int64_t tone_length_us(float duration_ticks) {
    const double us = static_cast<double>(duration_ticks) * tick_seconds * 1e6;
    if (!(us > 0.0)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::llround(std::min(us, static_cast<double>(day_us))));
}

// The clock's reading at a time of day in microseconds since a midnight: seconds, cut to
// whole hundredths, starting again at 0 every midnight.
inline float clock_reading(std::int64_t day_time_us) {
    const std::int64_t hundredths = (day_time_us % day_us) / 10'000;
    return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

// The seconds from one clock reading to a later one. The clock starts again at 0 at
// midnight, so a reading below the start lies past midnight: it counts from the start
// through midnight to it. In double, so the day added costs the difference no precision.
inline double seconds_between_readings(float start_s, float end_s) {
    double seconds = static_cast<double>(end_s) - static_cast<double>(start_s);
    if (seconds < 0.0) {
        seconds += static_cast<double>(seconds_per_day);
    }
    return seconds;
}

}  // namespace axisprobe
