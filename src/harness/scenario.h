// Scenario: the parser of scenario files into the script that the scripted platform follows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "machine/key_names.h"
#include "machine/key_string.h"
#include "scripted/script.h"

namespace axisprobe::harness {

// A scenario is parsed into the scripted host's script; its types are named here too, so
// that the parser's callers need name only the harness.
using scripted::AxisCounts;
using scripted::AxisEvent;
using scripted::ButtonEvent;
using scripted::Costs;
using scripted::Event;
using scripted::KeysEvent;
using scripted::Refusal;
using scripted::Scenario;
using scripted::SnapEvent;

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

// The whole of a scenario file, or "file: cannot read: reason" when the read fails or
// comes short (a file that shrank while read, no memory for its text).
std::variant<std::string, ScenarioError> read_scenario_file(const std::string& path);

// Seconds with up to six decimals, exactly in microseconds; nothing if malformed.
std::optional<std::int64_t> parse_time_us(std::string_view text);
// Seconds as a scenario writes them, without trailing zeros: "3", "0.5", "1.000001".
std::string seconds_text(std::int64_t us);

}  // namespace axisprobe::harness
