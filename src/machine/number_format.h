// Number formats of Screen: the free format of print_number and the pictures of
// print_using ("###", "##.#").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace axisprobe {

// Sign position (space or "-"), the digits without leading zeros, one trailing space.
std::string format_number(std::int16_t n);

// Fits value into a picture of '#' with at most one '.'. The magnitude is rounded to
// the picture's decimals by the first dropped digit of the value's exact decimal
// expansion (5 or more rounds up, so ties go away from zero), then fitted:
// - it fits: right-aligned in exactly the picture's width;
// - 1 to 4 positions short: "%" and the number with no leading spaces;
// - more: "%" and an exponential form with as many significant digits as the picture
//   has '#' (at least one): "%1.23E+06" for "##.#", "%-1.23E+06" when negative;
// - NaN and infinities: "%NAN", "%INF", "%-INF".
// A picture without '#', with a second '.', with any other character or longer than
// 64 characters is a DisplayFault.
std::string format_using(std::string_view picture, double value);

}  // namespace axisprobe
