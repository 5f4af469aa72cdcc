// The PC clock tick: 1,193,182 / 65,536 Hz, about 18.2 per second, counted from midnight.
#pragma once

#include <cstdint>

namespace axisprobe {

inline constexpr double tick_hz = 1193182.0 / 65536.0;
inline constexpr double tick_seconds = 65536.0 / 1193182.0;
inline constexpr std::int64_t day_us = 86'400'000'000;

// Number of tick instants in [0, t_us] of a day, t_us in microseconds since midnight
// (the instant at midnight itself counts as the first).
inline std::int64_t ticks_through(std::int64_t t_us) {
    // t * 1193182 / (65536 * 10^6); fits in 64 bits for a day (8.64e10 * 1.2e6 ~ 1e17).
    return t_us * 1193182 / (65536LL * 1'000'000) + 1;
}

}  // namespace axisprobe
