// The replay tool's command line, read into what to run or into what to print and the exit
// status (--help, --version, a refusal), without printing anything itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace axisprobe::replay {

// The exit statuses besides the run's own 0 (the program ended by itself) and 3 (the
// scenario's end came first).
inline constexpr int status_failed = 1;   // output, the output folder, --max-seconds, memory
inline constexpr int status_refused = 2;  // the arguments or the scenario

struct Arguments {
    std::string scenario;
    std::string out;
    std::optional<std::int64_t> max_real_us;  // --max-seconds
    bool report = false;                      // --report
    bool devices = false;                     // --devices
    // --compare BEFORE AFTER: two report.json files or recordings, in place of a scenario.
    std::vector<std::string> compare;
};

// What to print in place of a run, and the exit status.
struct Outcome {
    int status = 0;
    std::string standard_output;
    std::string standard_error;
};

// The arguments after the program's name.
std::variant<Arguments, Outcome> read_arguments(std::span<const std::string_view> args);

}  // namespace axisprobe::replay
