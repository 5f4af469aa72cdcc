// rnd: real to 16-bit integer, an exact half going to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>

namespace axisprobe {

inline std::int16_t rnd(double v) {
    double r = std::floor(v);
    const double diff = v - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) {
        r += 1.0;
    }
    return static_cast<std::int16_t>(r);
}

}  // namespace axisprobe
