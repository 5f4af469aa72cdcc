// compare.txt: two reports' figures and verdicts in plain words, each with its change.
#pragma once

#include <string>

#include "compare/comparison.h"

namespace axisprobe::compare {

// A title, the two reports and the changes counted, then a line a figure ("X noise
// 2 -> 0: better") and an entry a verdict with both its texts. Ends with a newline.
std::string compare_text(const Comparison& c);

// A value as the text and the picture show it: its JSON, or "-" where the report has none.
std::string value_shown(const std::optional<std::string>& v);

// "3 better, 1 worse, 20 same, 2 changed" (changed, new and gone together).
std::string changes_counted(const Comparison& c);

}  // namespace axisprobe::compare
