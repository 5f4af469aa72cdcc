// NullSettings: the two null-set values that centre the pointer on each axis.
#pragma once

#include <cstdint>

namespace axisprobe {

struct NullSettings {
    std::int16_t x_null = 128;
    std::int16_t y_null = 128;
};

}  // namespace axisprobe
