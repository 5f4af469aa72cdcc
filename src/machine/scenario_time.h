// Times as scenarios and the run's log write them: seconds with six decimals, exact in
// microseconds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace axisprobe {

inline std::string format_time_us(std::int64_t t_us) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(t_us / 1'000'000),
                  static_cast<long long>(t_us % 1'000'000));
    return buf;
}

}  // namespace axisprobe
