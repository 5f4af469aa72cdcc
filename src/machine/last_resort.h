// A program's last resort: a fault or failure that escaped every step of the program ends
// it with one line on standard error and exit status 1, never with std::terminate and its
// abort. axisprobe and axisprobe-replay both end so.
#pragma once

#include <exception>
#include <ostream>
#include <string>
#include <string_view>

#include "machine/escaped_text.h"

namespace axisprobe {

inline constexpr int status_escaped_fault = 1;

// The line for what escaped: the program's name, what happened ("stopped") and the reason
// on one line, its line breaks as spaces and its other control bytes escaped (a reason may
// quote outside text).
inline std::string escaped_fault_line(std::string_view program, std::string_view reason,
                                      std::string_view happened = "stopped") {
    std::string flat(reason);
    for (char& c : flat) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::string line(program);
    line += ": ";
    line += happened;
    line += ": ";
    line += escaped(flat);
    line += '\n';
    return line;
}

// Runs run() and returns its status, or status_escaped_fault after writing the line.
template <class Run>
int run_to_the_end(std::string_view program, std::ostream& errors, Run&& run,
                   std::string_view happened = "stopped") noexcept {
    try {
        try {
            return run();
        } catch (const std::exception& failure) {
            errors << escaped_fault_line(program, failure.what(), happened) << std::flush;
        } catch (...) {
            errors << escaped_fault_line(program, "an unknown fault", happened) << std::flush;
        }
    } catch (...) {
        // The line itself could not be written; the status still tells.
    }
    return status_escaped_fault;
}

}  // namespace axisprobe
