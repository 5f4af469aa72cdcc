// Decimals as the report writes them: a fixed number of places, rounded as the program's
// own pictures round them, without leading spaces.
#pragma once

#include <string>

namespace axisprobe::report {

// The JSON's decimals have two places, the words and the picture one.
inline constexpr int json_places = 2;
inline constexpr int text_places = 1;

// value with exactly places decimals (0 to 6), "12.30"; ties go away from zero, on the
// value's exact expansion (format_using). A value that rounds to zero has no sign.
std::string decimal(double value, int places);

}  // namespace axisprobe::report
