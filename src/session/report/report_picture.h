// report.png's picture: a session's figures at a glance, in the sixteen colours and the
// 8 x 8 font (the callers encode it).
#pragma once

#include "machine/image.h"
#include "report/figures.h"

namespace axisprobe::report {

inline constexpr int picture_width = 640;
inline constexpr int picture_height = 480;

// The coverage map with the stick's path, each axis's strip of counts with its gaps, the
// rest spot enlarged with its noise and drift, the circularity outline against a circle,
// the buttons and the verdicts, faults first.
Image report_picture(const Figures& f);

}  // namespace axisprobe::report
