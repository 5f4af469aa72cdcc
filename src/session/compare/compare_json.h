// compare.json: the comparison as data, every line with its values and change.
#pragma once

#include <string>

#include "compare/comparison.h"

namespace axisprobe::compare {

// The two reports' names, the changes counted, then "figures" (path, label, before, after,
// change) and "verdicts" (code, axis, button, before and after as level and text, change).
std::string compare_json(const Comparison& c);

}  // namespace axisprobe::compare
