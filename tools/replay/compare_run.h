// axisprobe-replay --compare: two sessions' reports read (or made by running their
// recordings), compared, and written as compare.json, compare.txt and compare.png.
#pragma once

#include "replay/arguments.h"

namespace axisprobe::replay {

// The exit status: 0 written, 1 the folder or a file could not be written, 2 an input that
// is neither a report.json nor a recording (told on standard error).
int compare_reports(const Arguments& args);

}  // namespace axisprobe::replay
