// A scenario file read whole, for the reader (scenario/reader.h) to parse.
#pragma once

#include <string>
#include <variant>

#include "scenario/reader.h"

namespace axisprobe::harness {

// The whole of a scenario file, or "file: cannot read: reason" when the read fails or
// comes short (a file that shrank while read, no memory for its text).
std::variant<std::string, scenario::ScenarioError> read_scenario_file(const std::string& path);

}  // namespace axisprobe::harness
