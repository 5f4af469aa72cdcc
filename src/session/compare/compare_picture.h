// compare.png's picture: two reports' changes at a glance, in the sixteen colours and the
// 8 x 8 font, as report.png draws a report (the callers encode it).
#pragma once

#include "compare/comparison.h"
#include "machine/image.h"

namespace axisprobe::compare {

inline constexpr int compare_width = 640;
inline constexpr int compare_height = 480;

// The two reports, the changes counted, then a line a figure or verdict: the worse first,
// then the better, the changed, and the same as far as there is room.
Image compare_picture(const Comparison& c);

}  // namespace axisprobe::compare
