// Times as scenarios and the run's log write them: seconds with six decimals, exact in
// microseconds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace axisprobe {

// How long past its last line a recording whose end is not known runs (a killed session's,
// or one that stopped while the session went on): long enough for the monitor to show that
// line's state, which the instant of the line itself is not.
inline constexpr std::int64_t last_line_shown_us = 1'000'000;

inline std::string format_time_us(std::int64_t t_us) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(t_us / 1'000'000),
                  static_cast<long long>(t_us % 1'000'000));
    return buf;
}

}  // namespace axisprobe
