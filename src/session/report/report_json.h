// report.json: a session's figures for programs to read.
#pragma once

#include <string>

#include "report/figures.h"

namespace axisprobe::report {

// An object with duration_s, passes, passes_per_second, axes.x and axes.y ({min, max,
// range, gaps, rest}; rest {centre, noise, drift, periods} or null), coverage_percent,
// circularity ({error_percent, sectors} or null) and buttons.a and buttons.b ({presses,
// bounces, shortest_ms}). Counts are integers, the others decimals with json_places places;
// what was not measured is null, a gap [first, last]. Ends with a newline.
std::string report_json(const Figures& f);

}  // namespace axisprobe::report
