// The tests read report.json with the program's own JSON reader, which the comparison of
// two reports uses too.
#pragma once

#include "compare/json_reader.h"

namespace axisprobe::report::testing {

using compare::Json;
using compare::json_text;
using compare::JsonReader;

}  // namespace axisprobe::report::testing
