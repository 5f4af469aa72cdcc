// What every parse of a scenario must hold, checked by the fuzz targets that parse one: a
// refusal is "FILE:LINE: reason" with LINE within the text, and a scenario's events come
// sorted by time (equal times in file order), none after the run's end.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "scenario/reader.h"

namespace axisprobe::harness::fuzz_checks {

using scenario::Event;
using scenario::Scenario;
using scenario::ScenarioError;

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool ok, const char* what) {
    if (!ok) {
        broken(what);
    }
}

inline void check_parsed(std::string_view text, std::string_view file_name,
                         const std::variant<Scenario, ScenarioError>& parsed) {
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        const std::string& message = error->message;
        require(message.size() > file_name.size() &&
                    message.compare(0, file_name.size(), file_name) == 0 &&
                    message[file_name.size()] == ':',
                "a refusal does not start with the file's name");
        std::size_t pos = file_name.size() + 1;
        long line = 0;
        const std::size_t digits_at = pos;
        while (pos < message.size() && message[pos] >= '0' && message[pos] <= '9' &&
               pos - digits_at < 12) {
            line = line * 10 + (message[pos] - '0');
            ++pos;
        }
        std::size_t lines = 1;
        for (const char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        require(line >= 1 && static_cast<std::size_t>(line) <= lines,
                "a refusal names a line outside the text");
        require(pos + 2 < message.size() && message[pos] == ':' && message[pos + 1] == ' ',
                "a refusal does not say what is wrong after FILE:LINE: ");
        return;
    }
    const Scenario& scenario = std::get<Scenario>(parsed);
    for (std::size_t i = 0; i < scenario.events.size(); ++i) {
        const Event& b = scenario.events[i];
        require(b.time_us <= scenario.end_us, "an event comes after the run's end");
        if (i > 0) {
            const Event& a = scenario.events[i - 1];
            require(a.time_us < b.time_us || (a.time_us == b.time_us && a.line < b.line),
                    "events are not sorted by time, equal times in file order");
        }
    }
}

}  // namespace axisprobe::harness::fuzz_checks
