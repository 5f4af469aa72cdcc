// report.txt: a session's figures in plain words, each with its verdict.
#pragma once

#include <string>

#include "report/figures.h"
#include "report/verdicts.h"

namespace axisprobe::report {

inline constexpr int text_line_max = 79;

// A title, then one entry a verdict (a label column and the words, wrapped to lines of at
// most text_line_max characters), a blank line between the session, each axis, the stick
// and the buttons. Ends with a newline.
std::string report_text(const Figures& f);

// The dead-zone advice as an entry: "dead zones   inner 7 %, outer 94 %: ...".
Verdict dead_zone_verdict(const Figures& f);

// One verdict as the report shows it: its label in a column, then its words, wrapped to
// lines of at most width characters, each ending in a newline.
std::string verdict_entry(const Verdict& v, int width);

// words wrapped to lines of at most width characters, each ending in a newline: the first
// starting with first, the others with as many spaces. A word longer than a line has one
// of its own.
std::string wrapped(const std::string& first, const std::string& words, int width);

}  // namespace axisprobe::report
