// The scenario reader: a scenario file's text parsed into the model, every line checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "scenario/scenario.h"

namespace axisprobe::scenario {

// "file:line: what is wrong"
struct ScenarioError {
    std::string message;
};

// Refuses any bad line, so that nothing runs from a scenario that is not wholly understood;
// a leading UTF-8 byte-order mark is skipped, and the words of a bad line are quoted with
// their control characters and malformed bytes shown as \xHH. A last line without its
// newline is the sign of a file cut short (a recording whose program was killed): it is
// dropped, and cut_line_warning, if given, receives "file:line: ... dropped: 'its text'";
// it is left alone when the text ends with a newline.
std::variant<Scenario, ScenarioError> parse_scenario(std::string_view text,
                                                     std::string_view file_name,
                                                     std::string* cut_line_warning = nullptr);

// Seconds with up to six decimals, exactly in microseconds; nothing if malformed.
std::optional<std::int64_t> parse_time_us(std::string_view text);

}  // namespace axisprobe::scenario
