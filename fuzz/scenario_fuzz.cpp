// Fuzz target: the scenario parser never crashes, every refusal names its line, and a
// scenario it gives holds its events in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenario/reader.h"
#include "scenario_checks.h"

using namespace axisprobe::harness;
using namespace axisprobe::scenario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz_checks::check_parsed(text, "fuzz.scn", parse_scenario(text, "fuzz.scn"));
    return 0;
}
