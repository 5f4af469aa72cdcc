// Fuzz target: the replay tool's command line never crashes, and what it gives is sound:
// arguments with a scenario and a folder, or a refusal of one escaped line and the usage.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "replay/arguments.h"

using namespace axisprobe::replay;

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool shows_raw_control_bytes(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The input is the arguments, each ended by a NUL byte (the last one needs none).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> words;
    for (std::size_t pos = 0; pos < input.size();) {
        const std::size_t end = std::min(input.find('\0', pos), input.size());
        words.push_back(input.substr(pos, end - pos));
        pos = end + 1;
    }
    const auto read = read_arguments(words);
    if (const auto* args = std::get_if<Arguments>(&read)) {
        check(!args->scenario.empty() && !args->out.empty());
        check(!args->max_real_us || *args->max_real_us > 0);
        bool named = false;
        for (const std::string_view word : words) {
            named = named || word == args->scenario;
        }
        check(named);
        return 0;
    }
    const Outcome& outcome = std::get<Outcome>(read);
    if (outcome.status == 0) {  // --help or --version
        check(!outcome.standard_output.empty() && outcome.standard_error.empty());
        return 0;
    }
    check(outcome.status == status_refused && outcome.standard_output.empty());
    const std::string& message = outcome.standard_error;
    constexpr std::string_view tail =
        "\nusage: axisprobe-replay SCENARIO --out DIR [--report] [--devices] [--max-seconds N]\n"
        "Try 'axisprobe-replay --help' for more.\n";
    check(message.rfind("axisprobe-replay: ", 0) == 0);
    check(message.size() > tail.size() &&
          message.compare(message.size() - tail.size(), tail.size(), tail) == 0);
    // One line of what is wrong, the words in it escaped.
    const std::string_view what(message.data(), message.size() - tail.size());
    check(what.find('\n') == std::string_view::npos && !shows_raw_control_bytes(what));
    return 0;
}
