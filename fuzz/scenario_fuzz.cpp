// Fuzz target: the scenario parser never crashes, and every refusal names its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "harness/scenario.h"

using namespace axisprobe::scripted;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parse_scenario(text, "fuzz.scn");
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        // "fuzz.scn:LINE: reason", LINE within the text's lines.
        const std::string& message = error->message;
        constexpr std::string_view prefix = "fuzz.scn:";
        if (message.rfind(prefix, 0) != 0) {
            std::abort();
        }
        std::size_t pos = prefix.size();
        long line = 0;
        while (pos < message.size() && message[pos] >= '0' && message[pos] <= '9') {
            line = line * 10 + (message[pos] - '0');
            ++pos;
        }
        std::size_t lines = 1;
        for (const char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        if (line < 1 || static_cast<std::size_t>(line) > lines || pos + 2 > message.size() ||
            message[pos] != ':' || message[pos + 1] != ' ' || pos + 2 == message.size()) {
            std::abort();
        }
        return 0;
    }
    const Scenario& scenario = std::get<Scenario>(parsed);
    // Events come sorted by time, equal times in file order.
    for (std::size_t i = 1; i < scenario.events.size(); ++i) {
        const Event& a = scenario.events[i - 1];
        const Event& b = scenario.events[i];
        if (a.time_us > b.time_us || (a.time_us == b.time_us && a.line > b.line)) {
            std::abort();
        }
    }
    return 0;
}
