// report.json from outside: any bytes are read as a report or refused with a reason, and a
// report read is compared with itself (the same throughout) and with a plain report, each
// comparison's JSON one value again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "compare/compare_json.h"
#include "compare/compare_picture.h"
#include "compare/compare_text.h"
#include "compare/comparison.h"

using namespace axisprobe::compare;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = read_report("fuzzed", text);
    if (const auto* why = std::get_if<std::string>(&read); why != nullptr) {
        if (why->empty()) {
            std::abort();
        }
        return 0;
    }
    const Report& r = std::get<Report>(read);
    const Comparison self = compare(r, r);
    if (self.count(Change::same) != static_cast<int>(self.figures.size() + self.verdicts.size())) {
        std::abort();
    }
    static const Report plain = std::get<Report>(read_report(
        "plain", R"({"duration_s": 1.00, "axes": {"x": {"min": 1, "gaps": [[2, 3]]}}})"));
    for (const Comparison& c : {self, compare(plain, r), compare(r, plain)}) {
        if (!JsonReader(compare_json(c)).read()) {
            std::abort();
        }
        (void)compare_text(c);
        (void)compare_picture(c);
    }
    return 0;
}
