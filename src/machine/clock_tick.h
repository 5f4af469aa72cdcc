// The PC clock tick: 1,193,182 / 65,536 Hz, about 18.2 per second, counted from midnight.
#pragma once

#include <cstdint>

namespace axisprobe {

inline constexpr double tick_seconds = 65536.0 / 1193182.0;
// The length of a day, the one figure behind every midnight wrap.
inline constexpr std::int64_t seconds_per_day = 86'400;
inline constexpr std::int64_t day_us = seconds_per_day * 1'000'000;

namespace tick_detail {
inline constexpr std::int64_t per_us_num = 1'193'182;
inline constexpr std::int64_t per_us_den = 65'536LL * 1'000'000;

// Instants k * 65,536 / 1,193,182 s in [0, t_us) of one day: ceil(t * num / den); the
// product stays below 2^63 for a day (8.64e10 * 1.2e6 ~ 1e17).
constexpr std::int64_t before_in_day(std::int64_t t_us) {
    return (t_us * per_us_num + per_us_den - 1) / per_us_den;
}
inline constexpr std::int64_t per_day = before_in_day(day_us);
}  // namespace tick_detail

// Tick instants before t_us, counted in microseconds since a midnight: the ticks start
// again at each midnight, whose own instant is the first of its day.
constexpr std::int64_t tick_instants_before(std::int64_t t_us) {
    return t_us / day_us * tick_detail::per_day + tick_detail::before_in_day(t_us % day_us);
}

}  // namespace axisprobe
