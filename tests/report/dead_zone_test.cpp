// The dead-zone advice on a table of sticks: a healthy one, a noisy rest, a drifting rest, a
// gate clipped short of the ends, and a session without a rest; the advice in report.json
// as fractions and in report.txt as the line a user types into a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "json_reader.h"
#include "report/dead_zone.h"
#include "report/report_json.h"
#include "report/report_text.h"
#include "session_feed.h"

namespace axisprobe::report {
namespace {

using testing::Feed;
using testing::Gate;

constexpr std::int64_t second = 1'000'000;

TEST(DeadZones, EachStickGetsTheZonesItsRestAndEdgeNeed) {
    const struct {
        const char* stick;
        std::function<void(Feed&)> session;
        std::optional<int> inner;
        std::optional<int> outer;
        std::string json_inner;
        std::string line;
    } cases[] = {
        // Rests of one count's noise by the middle: X reads 128-129, Y 127-128, so
        // hypot(1 + 1, 0 + 1) = 2.2 counts of 127.5; the round gate reaches 127 of 127.5.
        {"healthy",
         [](Feed& f) {
             f.rest(128, 127, 1, 1, 2 * second);
             f.gate(Gate::round, 127.5, 127.5, 127, 2, 2 * second);
             f.rest(128, 127, 1, 1, 2 * second);
         },
         2, 99, "0.02", "inner 2 %, outer 99 %"},
        // Noise of 6 counts on each axis (as much as a rest may have): hypot(6.5, 6.5) =
        // 9.2 counts.
        {"noisy rest",
         [](Feed& f) {
             f.rest(128, 128, 6, 6, 2 * second);
             f.gate(Gate::round, 127.5, 127.5, 127, 2, 2 * second);
             f.rest(128, 128, 6, 6, 2 * second);
         },
         8, 99, "0.08", "inner 8 %, outer 99 %"},
        // Rests at X 120 and 136 (centres 120.5 and 136.5): the farther is 9 counts out,
        // 10 with its noise.
        {"drifting rest",
         [](Feed& f) {
             f.rest(120, 127, 1, 1, 2 * second);
             f.gate(Gate::round, 127.5, 127.5, 127, 2, 2 * second);
             f.rest(136, 127, 1, 1, 2 * second);
         },
         8, 99, "0.08", "inner 8 %, outer 99 %"},
        // A gate that would reach past the ends, clipped at 12 and 243: the flat sides are
        // 115.5 counts out, so past 90 % it gives all it has.
        {"clipped gate",
         [](Feed& f) {
             const auto clip = [](int c) { return std::clamp(c, 12, 243); };
             f.wear(axis_x, clip);
             f.wear(axis_y, clip);
             f.rest(128, 127, 1, 1, 2 * second);
             f.gate(Gate::round, 127.5, 127.5, 150, 2, 2 * second);
             f.rest(128, 127, 1, 1, 2 * second);
         },
         2, 90, "0.02", "inner 2 %, outer 90 %"},
        // Never still: no inner zone to give.
        {"no rest", [](Feed& f) { f.gate(Gate::round, 127.5, 127.5, 127, 2, 2 * second); },
         std::nullopt, 99, "null", "inner ?, outer 99 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stick);
        SessionReport report;
        Feed feed(report);
        c.session(feed);
        const Figures f = feed.end();
        const DeadZones d = dead_zones(f);
        EXPECT_EQ(d.inner_percent, c.inner);
        EXPECT_EQ(d.outer_percent, c.outer);
        const auto json = testing::JsonReader(report_json(f)).read();
        ASSERT_TRUE(json);
        EXPECT_EQ(json_text((*json)["deadzone_inner"]), c.json_inner);
        EXPECT_EQ((*json)["deadzone_outer"].number(), *c.outer / 100.0);
        EXPECT_NE(report_text(f).find("\ndead zones   " + c.line + ": "), std::string::npos)
            << report_text(f);
    }
}

}  // namespace
}  // namespace axisprobe::report
