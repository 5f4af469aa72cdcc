// Sessions with known faults fed as streams, each checked on its figures, its JSON and its
// words; and the rules beneath them: the still window, the rest table, bounces.
#include "report/session_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "json_reader.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"
#include "session_feed.h"

namespace axisprobe::report {
namespace {

using testing::Feed;
using testing::Gate;
using testing::Json;
using testing::JsonReader;

constexpr std::int64_t second_us = 1'000'000;

// The pot of a worn stick: counts 118 to 124 are never given, the wiper sticks at 117.
int worn_track(int c) { return c >= 118 && c <= 124 ? 117 : c; }

// One session's result in the three forms the program gives it, so a case can check the same
// figure as a number, as JSON text and as words. The words and the JSON are both made from
// figures, not from a second run.
struct Output {
    Figures figures;
    Json json;
    std::string words;
};

// Runs the session on a report of its own, so nothing carries over from one case to the next. The
// feed only refers to the report, which is why the report is declared first and outlives it. The
// figures are taken at the feed's own clock, so a trailing wait counts towards the session.
Output report_of(const std::function<void(Feed&)>& session) {
    SessionReport report;
    Feed feed(report);
    session(feed);
    Output out;
    out.figures = feed.end();
    const std::string json = report_json(out.figures);
    const auto parsed = JsonReader(json).read();
    // EXPECT and not ASSERT, because an ASSERT can't leave a function that returns a value. If the
    // JSON can't be read, json keeps its default and the checks that follow run on that.
    EXPECT_TRUE(parsed.has_value()) << json;
    if (parsed) {
        out.json = *parsed;
    }
    out.words = report_text(out.figures);
    return out;
}

// A plain substring search: the runs of spaces after a label and the line breaks of wrapped text
// have to match as well, so a change of column or width in the words shows up here.
bool has(const std::string& words, const std::string& part) {
    return words.find(part) != std::string::npos;
}

// What every report holds, whatever the session: every key, nothing invented, short lines.
void check_shape(const Output& out) {
    const Json& j = out.json;
    EXPECT_FALSE(j.duplicate_key);
    for (const char* key : {"duration_s", "passes", "passes_per_second", "axes", "coverage_percent",
                            "circularity", "buttons"}) {
        // A key that is present with the value null passes: a session without a rest still has to
        // write its rest key. Only leaving the key out fails.
        EXPECT_FALSE(j[key].missing()) << key;
    }
    for (const char* axis : {"x", "y"}) {
        for (const char* key : {"min", "max", "range", "gaps", "rest"}) {
            EXPECT_FALSE(j["axes"][axis][key].missing()) << axis << "." << key;
        }
        // An axis that never answered has an empty array here, never null, so a reader can walk
        // the gaps without asking first.
        EXPECT_EQ(j["axes"][axis]["gaps"].kind, Json::Kind::array);
    }
    for (const char* button : {"a", "b"}) {
        for (const char* key : {"presses", "bounces", "shortest_ms"}) {
            EXPECT_FALSE(j["buttons"][button][key].missing()) << button << "." << key;
        }
    }
    // Counts are integers, the rest decimals with two places; what is not known is null.
    const auto integer = [](const Json& v, const char* what) {
        // Looks at the number as it was written and not at its value, so 4.00 fails where 4
        // passes.
        EXPECT_TRUE(v.is_null() ||
                    (v.kind == Json::Kind::number && v.text.find('.') == std::string::npos))
            << what << " " << v.text;
    };
    const auto two_places = [](const Json& v, const char* what) {
        const std::size_t point = v.text.find('.');
        // The point and two digits make three characters: in 80.00 the size is 5, the point is at
        // 2, and 5 - 2 is 3. The test for a missing point has to come first, since the subtraction
        // means nothing without one.
        EXPECT_TRUE(v.is_null() || (v.kind == Json::Kind::number && point != std::string::npos &&
                                    v.text.size() - point == 3))
            << what << " " << v.text;
    };
    two_places(j["duration_s"], "duration_s");
    integer(j["passes"], "passes");
    two_places(j["passes_per_second"], "passes_per_second");
    two_places(j["coverage_percent"], "coverage_percent");
    // Circularity itself may be null, as may an axis's rest further down. Looking up a key inside
    // a null must then give something that is_null() accepts, or every session without a circle or
    // a rest would fail.
    two_places(j["circularity"]["error_percent"], "error_percent");
    integer(j["circularity"]["sectors"], "sectors");
    for (const char* axis : {"x", "y"}) {
        const Json& a = j["axes"][axis];
        integer(a["min"], "min");
        integer(a["max"], "max");
        integer(a["range"], "range");
        for (const Json& gap : a["gaps"].items) {
            // Leaves the function before the two items are indexed, so a malformed gap fails the
            // test instead of reading past the end of the array.
            ASSERT_EQ(gap.items.size(), 2u);
            integer(gap.items[0], "gap");
            integer(gap.items[1], "gap");
        }
        two_places(a["rest"]["centre"], "centre");
        integer(a["rest"]["noise"], "noise");
        two_places(a["rest"]["drift"], "drift");
        integer(a["rest"]["periods"], "periods");
    }
    for (const char* button : {"a", "b"}) {
        integer(j["buttons"][button]["presses"], "presses");
        integer(j["buttons"][button]["bounces"], "bounces");
        two_places(j["buttons"][button]["shortest_ms"], "shortest_ms");
    }
    // Nothing that only a division by zero or an overflowing picture writes.
    for (const char* odd : {"nan", "inf", "%N", "%I", "%-", "%0", "%1", "%2", "%3", "%4", "%5",
                            "%6", "%7", "%8", "%9"}) {
        EXPECT_FALSE(has(out.words, odd)) << odd << "\n" << out.words;
    }
    std::istringstream lines(out.words);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 79u) << line;
        // The empty line is tested first because back() must not be called on an empty string.
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "'" << line << "'";
    }
}

// One row of the table: session drives the feed and check looks at what came out. An ASSERT inside
// check leaves only that lambda, so the rows after it still run.
struct Case {
    const char* name;
    std::function<void(Feed&)> session;
    std::function<void(const Output&)> check;
};

const Case cases[] = {
    {"slow sweep over a worn track",
     [](Feed& f) {
         // The worn track has to be in place before the sweep, since it changes only the passes
         // that come after it. The feed still asks for counts 118 to 124, and the report receives
         // 117 for each of them.
         f.wear(axis_x, worn_track);
         f.sweep_x(0, 255, 128, 20'000);
         f.sweep_x(255, 0, 128, 20'000);
     },
     [](const Output& o) {
         const AxisFigures& x = o.figures.axes[axis_x];
         EXPECT_EQ(x.min, 0);
         EXPECT_EQ(x.max, 255);
         // Both ends of a gap belong to it: 117 and 125 were read, 118 and 124 were not.
         EXPECT_EQ(x.gaps, (std::vector<Gap>{{118, 124}}));
         const Json& jx = o.json["axes"]["x"];
         ASSERT_EQ(jx["gaps"].items.size(), 1u);
         EXPECT_EQ(jx["gaps"].items[0].items[0].text, "118");
         EXPECT_EQ(jx["gaps"].items[0].items[1].text, "124");
         EXPECT_EQ(jx["range"].text, "255");
         // The gap is jumped twice, up and down, but has a single crossing entry. On the way back
         // the pot drops from 125 to 117 and stays there for 8 counts of 20 ms, 160 ms without a
         // new count, so the speed expected below fits the way up: 4 counts in 0.1 s are the 40 in
         // the words.
         ASSERT_EQ(x.crossings.size(), 1u);
         // A count every 20 ms: 4 or 5 counts in the 100 ms after the jump.
         EXPECT_NEAR(*x.crossings[0].counts_per_second, 45, 6);
         // This key isn't among those check_shape asks for, so its presence is checked here, with
         // one speed for the one gap.
         EXPECT_EQ(jx["gap_speeds"].items.size(), 1u);
         EXPECT_TRUE(has(o.words,
                         "X gap        counts 118 to 124 never read, crossed at 40 "
                         "counts a second: a\n             worn or dirty track"))
             << o.words;
         EXPECT_TRUE(has(o.words, "X travel     counts 0 to 255, range 255: the whole way"));
         // Y stood still while X went the whole way: a dead axis, not a stick left alone.
         EXPECT_TRUE(has(o.words,
                         "Y axis       count 128 all session while X moved: a dead "
                         "axis"));
     }},
    {"the same sweep, clean", [](Feed& f) { f.sweep_x(0, 255, 128, 20'000); },
     [](const Output& o) {
         EXPECT_TRUE(o.figures.axes[axis_x].gaps.empty());
         EXPECT_TRUE(o.json["axes"]["x"]["gaps"].items.empty());
         EXPECT_TRUE(has(o.words, "X gaps       none: every count from 0 to 255 was read"))
             << o.words;
         // The space after "gap" matters: the line "X gaps" found above doesn't contain it, while
         // a line reporting a gap would.
         EXPECT_FALSE(has(o.words, "X gap "));
     }},
    {"a noisy rest", [](Feed& f) { f.rest(140, 120, 4, 2, 3 * second_us); },
     [](const Output& o) {
         // The two rests are dereferenced next, so the check has to stop here if either is absent.
         ASSERT_TRUE(o.figures.axes[axis_x].rest && o.figures.axes[axis_y].rest);
         const Rest& x = *o.figures.axes[axis_x].rest;
         const Rest& y = *o.figures.axes[axis_y].rest;
         // With a noise of 4 the feed walks -2, -1, 0, 1, 2, 1, 0, -1 around the centre, which
         // sums to 0 over 8 passes. The 3000 passes hold 375 whole rounds of it, so the mean is
         // 140 and the noise is 142 - 138 = 4.
         EXPECT_NEAR(x.centre, 140, 0.05);
         EXPECT_NEAR(y.centre, 120, 0.05);
         EXPECT_EQ(x.noise, 4);
         EXPECT_EQ(y.noise, 2);
         EXPECT_EQ(x.periods, 1);
         // A single period has nothing to be compared with, so the figure is 0. The words don't
         // present that as a good result: they ask for another release of the stick.
         EXPECT_EQ(x.drift, 0);
         const Json& rest = o.json["axes"]["x"]["rest"];
         EXPECT_EQ(rest["centre"].text, "140.00");
         EXPECT_EQ(rest["noise"].text, "4");
         EXPECT_EQ(rest["drift"].text, "0.00");
         EXPECT_EQ(rest["periods"].text, "1");
         EXPECT_EQ(o.json["axes"]["y"]["rest"]["centre"].text, "120.00");
         EXPECT_TRUE(has(o.words, "X rest       centre 140.0 over 1 rest period: near the middle"))
             << o.words;
         EXPECT_TRUE(has(o.words,
                         "X noise      4 counts at rest: noisy, a dirty track or a "
                         "loose wiper"));
         EXPECT_TRUE(has(o.words, "Y noise      2 counts at rest: a slight jitter"));
         EXPECT_TRUE(has(o.words, "X drift      one rest period: let go of the stick again"));
     }},
    {"a drift between two rests",
     [](Feed& f) {
         f.hold(128, 128, 2 * second_us);
         // This short trip is what makes two rests. From 128 to 134 is a range of 6, which a still
         // window allows, so without the trip both holds would form one period with no drift. At
         // 100 ms it is too short to be a rest itself.
         f.hold(250, 10, 100'000);
         f.hold(134, 128, 2 * second_us);
     },
     [](const Output& o) {
         ASSERT_TRUE(o.figures.axes[axis_x].rest);
         const Rest& x = *o.figures.axes[axis_x].rest;
         EXPECT_EQ(x.periods, 2);
         EXPECT_DOUBLE_EQ(x.drift, 6);
         // The noise is measured inside each period. The 6 counts between the two holds are drift
         // and must not show up here.
         EXPECT_EQ(x.noise, 0);
         EXPECT_NEAR(x.centre, 131, 0.01);  // two rests of (nearly) the same length
         EXPECT_DOUBLE_EQ(o.figures.axes[axis_y].rest->drift, 0);
         EXPECT_EQ(o.json["axes"]["x"]["rest"]["drift"].text, "6.00");
         EXPECT_TRUE(has(o.words,
                         "X drift      6.0 counts between rests: more than a count: it "
                         "does not come back\n             to the same place"))
             << o.words;
         EXPECT_TRUE(has(o.words, "Y drift      0.0 counts between rests: within a count"));
     }},
    {"a round gate",
     [](Feed& f) {
         // The rest before the rounds gives the circle its centre, which circle_centre_is_rest
         // confirms below.
         f.hold(128, 128, 2 * second_us);
         f.gate(Gate::round, 128, 128, 100, 3, 2 * second_us);
     },
     [](const Output& o) {
         ASSERT_TRUE(o.figures.circularity);
         // Rounding x and y to whole counts moves a point by at most about 0.7 counts, under 1
         // percent of a radius of 100, so even an ideal circle isn't expected to give exactly 0.
         EXPECT_LT(o.figures.circularity->error_percent, 3);
         EXPECT_EQ(o.figures.circularity->sectors, 36);
         EXPECT_TRUE(o.figures.circle_centre_is_rest);
         EXPECT_EQ(o.json["circularity"]["sectors"].text, "36");
         EXPECT_LT(o.json["circularity"]["error_percent"].number(), 3);
         EXPECT_TRUE(has(o.words, "over 36 sectors: a round gate")) << o.words;
     }},
    {"a square gate",
     [](Feed& f) {
         f.hold(128, 128, 2 * second_us);
         f.gate(Gate::square, 128, 128, 100, 3, 2 * second_us);
     },
     [](const Output& o) {
         ASSERT_TRUE(o.figures.circularity);
         // From the centre the square's edge is 100 counts away at the middle of a side and about
         // 141 at a corner, far beyond what rounding to counts can cause.
         EXPECT_GT(o.figures.circularity->error_percent, 10);
         EXPECT_TRUE(has(o.words, "far from round: a square gate")) << o.words;
     }},
    {"clean presses",
     [](Feed& f) {
         for (int i = 0; i < 5; ++i) {
             f.press(button_a, 80'000 + i * 10'000);
             f.wait(200'000);
         }
     },
     [](const Output& o) {
         const ButtonFigures& a = o.figures.buttons[button_a];
         EXPECT_EQ(a.presses, 5);
         EXPECT_EQ(a.bounces, 0);
         // The presses last 80, 90, 100, 110 and 120 ms, so the first one is the shortest.
         EXPECT_EQ(a.shortest_ms, 80.0);
         EXPECT_EQ(o.json["buttons"]["a"]["shortest_ms"].text, "80.00");
         EXPECT_TRUE(has(o.words, "button A     5 presses, shortest 80.0 ms, no bounces: clean"))
             << o.words;
     }},
    {"a chattering press",
     [](Feed& f) {
         f.press(button_b, 2'000);  // too short
         f.wait(3'000);
         f.press(button_b, 1'000);  // too short, and too soon after the release
         f.wait(4'000);
         f.press(button_b, 80'000);  // long enough, but too soon
         f.wait(300'000);
         f.press(button_b, 90'000);  // clean
     },
     [](const Output& o) {
         const ButtonFigures& b = o.figures.buttons[button_b];
         EXPECT_EQ(b.presses, 4);
         // The second press is both too short and too soon but counts as one bounce. Bounces are
         // also included in the presses and in the shortest length, which is why the shortest is
         // the 1 ms of that second press.
         EXPECT_EQ(b.bounces, 3);
         EXPECT_EQ(b.shortest_ms, 1.0);
         EXPECT_EQ(o.json["buttons"]["b"]["bounces"].text, "3");
         EXPECT_TRUE(has(o.words,
                         "button B     4 presses, shortest 1.0 ms, 3 bounces: the "
                         "contact chatters"))
             << o.words;
     }},
    {"no movement", [](Feed& f) { f.hold(128, 128, 5 * second_us); },
     [](const Output& o) {
         for (const AxisFigures& a : o.figures.axes) {
             EXPECT_EQ(a.range(), 0);
             // Gaps are looked for only between the lowest and the highest count read. With a
             // single count there is nothing between them, however many counts were never visited.
             EXPECT_TRUE(a.gaps.empty());
             ASSERT_TRUE(a.rest);
             EXPECT_EQ(a.rest->centre, 128);
             EXPECT_EQ(a.rest->noise, 0);
         }
         EXPECT_EQ(o.figures.cells_reached, 1);
         // One position was read, so there is a share to give, and it merely rounds to 0.00. Null
         // is for a session without a position, as with the silent Y axis.
         EXPECT_EQ(o.json["coverage_percent"].text, "0.00");
         EXPECT_TRUE(o.json["circularity"].is_null());
         EXPECT_EQ(o.figures.sectors_reached, 0);
         EXPECT_TRUE(has(o.words, "X travel     count 128, range 0: the axis did not move"))
             << o.words;
         EXPECT_TRUE(has(o.words,
                         "circularity  0 of 36 sectors reached: move the stick round "
                         "its edge"));
     }},
    {"a silent Y axis",
     [](Feed& f) {
         // Counts 0, 3 and so on to 255 are 86 steps of 40 passes each. They are all counted as
         // passes below, although Y answers in none of them.
         for (int c = 0; c <= 255; c += 3) {
             for (int i = 0; i < 40; ++i) {
                 f.pass(c, std::nullopt);
             }
         }
     },
     [](const Output& o) {
         EXPECT_FALSE(o.figures.axes[axis_y].answered());
         EXPECT_TRUE(o.figures.axes[axis_x].answered());
         const Json& y = o.json["axes"]["y"];
         EXPECT_TRUE(y["min"].is_null() && y["max"].is_null() && y["range"].is_null());
         EXPECT_TRUE(y["gaps"].items.empty());
         EXPECT_TRUE(y["rest"].is_null());
         EXPECT_TRUE(o.json["axes"]["x"]["rest"].is_null());
         EXPECT_TRUE(o.json["coverage_percent"].is_null());
         EXPECT_TRUE(o.json["circularity"].is_null());
         EXPECT_EQ(o.figures.passes, 86 * 40);
         EXPECT_TRUE(has(o.words,
                         "Y axis       never answered: no stick on the port, or an "
                         "open pot or wire"))
             << o.words;
         // X is never still for a second here either, as three steps within 6 counts last only 120
         // ms. The words have to give the silent axis as the reason, ahead of the movement.
         EXPECT_TRUE(has(o.words, "X rest       none: a rest needs both axes answering"));
         EXPECT_TRUE(has(o.words, "coverage     none: no position was read"));
         EXPECT_FALSE(has(o.words, "Y travel"));
     }},
    {"no still period", [](Feed& f) { f.gate(Gate::round, 128, 128, 90, 4, second_us); },
     [](const Output& o) {
         // On this circle the stick crosses 6 counts in roughly 10 ms at its fastest, and it never
         // pauses, so no window comes near a second.
         EXPECT_FALSE(o.figures.rest_position);
         EXPECT_FALSE(o.figures.axes[axis_x].rest || o.figures.axes[axis_y].rest);
         EXPECT_TRUE(o.json["axes"]["x"]["rest"].is_null());
         EXPECT_FALSE(o.figures.circle_centre_is_rest);
         EXPECT_TRUE(o.figures.circularity);  // around the middle of the counts reached
         EXPECT_TRUE(has(o.words, "X rest       none: never still for 1 s within 6 counts"))
             << o.words;
         EXPECT_TRUE(has(o.words, "sectors around the middle (no rest)"));
     }},
    {"no button", [](Feed& f) { f.hold(128, 128, second_us); },
     [](const Output& o) {
         for (const char* b : {"a", "b"}) {
             EXPECT_EQ(o.json["buttons"][b]["presses"].text, "0");
             EXPECT_EQ(o.json["buttons"][b]["bounces"].text, "0");
             // Zero presses is a known figure and is written as 0. A shortest press doesn't exist
             // and is null, so it can't be mistaken for one of 0 ms.
             EXPECT_TRUE(o.json["buttons"][b]["shortest_ms"].is_null());
         }
         EXPECT_TRUE(has(o.words, "button A     not pressed")) << o.words;
         EXPECT_TRUE(has(o.words, "button B     not pressed"));
     }},
    {"nothing at all", [](Feed&) {},
     [](const Output& o) {
         EXPECT_EQ(o.figures.duration_s, 0);
         // No time has passed, so a rate would be a division by zero. It is null, while the pass
         // count beside it is a plain 0.
         EXPECT_TRUE(o.json["passes_per_second"].is_null());
         EXPECT_EQ(o.json["passes"].text, "0");
         EXPECT_TRUE(o.json["axes"]["x"]["min"].is_null());
         EXPECT_TRUE(has(o.words, "session      0.0 s, 0 passes: nothing was read")) << o.words;
     }},
};

TEST(SessionReport, SessionsWithKnownFaults) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Output out = report_of(c.session);
        // The general rules are checked before the case's own, so each session in the table is
        // also a test of the format.
        check_shape(out);
        c.check(out);
    }
}

// A still window grows while max - min stays within 6 counts on each axis, and counts once
// it lasted a second.
TEST(SessionReport, StillWindow) {
    // Each row lies just on one side of a limit: the range of 6 counts, the length of a second, or
    // the 16 counts within which two periods belong to the same rest. The margins of 2 ms are two
    // passes of the feed, since a hold's last read comes a little before the hold ends.
    const struct {
        const char* name;
        std::function<void(Feed&)> session;
        int periods;  // rest periods, 0 for none
    } still_cases[] = {
        {"a range of 6 is still", [](Feed& f) { f.rest(100, 100, 6, 0, 2 * second_us); }, 1},
        {"a range of 7 is not", [](Feed& f) { f.rest(100, 100, 7, 0, 2 * second_us); }, 0},
        {"Y counts too", [](Feed& f) { f.rest(100, 100, 0, 7, 2 * second_us); }, 0},
        {"a second is enough", [](Feed& f) { f.hold(100, 100, second_us + 2000); }, 1},
        {"a shorter hold is not",
         [](Feed& f) {
             f.hold(100, 100, second_us - 2000);
             f.hold(200, 200, 1000);
         },
         0},
        {"a silent read ends the window",
         [](Feed& f) {
             // The two holds together last 1.2 s at one place and would be a rest if the window
             // ran on. Broken by the silent read, each has only 600 ms.
             f.hold(100, 100, 600'000);
             f.pass(100, std::nullopt);
             f.hold(100, 100, 600'000);
         },
         0},
        {"two holds far apart are one rest",
         [](Feed& f) {
             // Only the place with more still time is the rest. The check on lowest_centre below
             // shows that it is the 3 s at 100 and not the 2 s at 200.
             f.hold(100, 100, 3 * second_us);
             f.hold(200, 200, 2 * second_us);
         },
         1},
        {"two holds near each other are two rest periods",
         [](Feed& f) {
             f.hold(100, 100, 3 * second_us);
             // 16 counts away on both axes still belongs to the rest, although the straight
             // distance is over 22: the limit holds for each axis by itself. The next row goes one
             // count further on X alone and falls outside.
             f.hold(116, 84, 2 * second_us);
         },
         2},
        {"17 counts away is another place",
         [](Feed& f) {
             f.hold(100, 100, 3 * second_us);
             f.hold(117, 100, 2 * second_us);
         },
         1},
    };
    for (const auto& c : still_cases) {
        SCOPED_TRACE(c.name);
        SessionReport report;
        Feed feed(report);
        c.session(feed);
        const Figures f = feed.end();
        if (c.periods == 0) {
            EXPECT_FALSE(f.axes[axis_x].rest);
        } else {
            ASSERT_TRUE(f.axes[axis_x].rest);
            EXPECT_EQ(f.axes[axis_x].rest->periods, c.periods);
            // All the rows put the longer or only hold at X 100, so one expected value serves
            // them. The 6 count walk is cut off in mid round after 2000 passes, which shifts its
            // mean by 0.001, well inside the tolerance.
            EXPECT_NEAR(f.axes[axis_x].rest->lowest_centre, 100, 0.01);
        }
    }
}

// The noise of a rest is its jitter: a spring's return that slows down into the rest and a
// slow start out of it stay within the still window's range but are no noise.
TEST(SessionReport, NoiseLeavesOutArrivalAndDeparture) {
    const struct {
        const char* name;
        int jitter;
    } noise_cases[] = {{"a steady rest", 0}, {"a rest with jitter", 2}};
    for (const auto& c : noise_cases) {
        SCOPED_TRACE(c.name);
        SessionReport report;
        Feed feed(report);
        feed.hold(250, 128, 100'000);
        // The positions 134, 131 and 129 are within 6 counts of 128, so the still window can take
        // them in. Taking its highest less its lowest count as noise would then give up to 6 for a
        // stick that rests without any jitter.
        for (const int x : {140, 134, 131, 129}) {  // slowing down
            feed.hold(x, 128, 20'000);
        }
        feed.rest(128, 128, c.jitter, 0, 2 * second_us);
        feed.sweep_x(128, 120, 128, 15'000);  // a slow start
        const Figures f = feed.end();
        ASSERT_TRUE(f.axes[axis_x].rest);
        EXPECT_EQ(f.axes[axis_x].rest->noise, c.jitter);
        // Neither the 100 ms at 250 nor the slow start, 9 counts of 15 ms, lasts long enough to be
        // a period of its own.
        EXPECT_EQ(f.axes[axis_x].rest->periods, 1);
    }
}

// The rest is where the stick was still longest, even when its periods' centres fall on
// both sides of a cell of the table, and the lone longer hold elsewhere is no rest of it.
TEST(SessionReport, RestIsThePlaceOfMostStillTime) {
    SessionReport report;
    Feed feed(report);
    feed.hold(30, 200, 3 * second_us);  // one long still period far away
    for (int i = 0; i < 4; ++i) {
        // Leaves the place each time so that the holds stay separate periods. Positions 127 and
        // 128 are only a count apart and would otherwise run together into one window.
        feed.hold(250, 250, 50'000);
        // Four holds of 1.1 s make 4.4 s, more than the 3 s of the single hold, though each is
        // shorter than it. Two are at 127 and two at 128, which gives the centre of 127.5 and the
        // drift of 1 below.
        feed.hold(i % 2 == 0 ? 127 : 128, 128, second_us + 100'000);
    }
    const Figures f = feed.end();
    ASSERT_TRUE(f.rest_position);
    EXPECT_NEAR(f.rest_position->x, 127.5, 0.01);
    EXPECT_NEAR(f.rest_position->y, 128, 0.01);
    EXPECT_EQ(f.axes[axis_x].rest->periods, 4);
    EXPECT_DOUBLE_EQ(f.axes[axis_x].rest->drift, 1);
}

// A stream whose time steps back is taken as going on at the last time; counts outside the
// port's range are its ends; other axes and buttons change nothing.
TEST(SessionReport, OddInput) {
    // The session starts at 1 ms, not at 0. Its last event is at 7 ms, so the duration expected
    // below is 6 ms, although the figures are asked for at 3 ms.
    SessionReport report(1'000);
    report.axis_read(5'000, axis_y, std::int16_t{300});
    report.axis_read(4'000, axis_x, std::int16_t{-5});
    report.axis_read(6'000, 2, std::int16_t{50});
    report.button(7'000, 2, true);
    report.button(7'000, button_a, false);
    const Figures f = report.figures(3'000);
    EXPECT_EQ(f.axes[axis_x].min, 0);
    EXPECT_EQ(f.axes[axis_y].max, 255);
    // One read of Y and one of X make the pass. The read of axis 2 adds none.
    EXPECT_EQ(f.passes, 1);
    EXPECT_DOUBLE_EQ(f.duration_s, 0.006);  // the session ends no earlier than its last event
    // The table of positions is indexed by Y * 256 + X. The clamped counts are Y 255 and X 0, so
    // this also shows that positions are stored after clamping.
    EXPECT_TRUE(f.reached.test(255 * 256 + 0));
    EXPECT_EQ(f.buttons[button_a].presses, 0);
}

// A press still held when the session ends is counted, but has no length yet.
TEST(SessionReport, PressHeldAtTheEnd) {
    SessionReport report;
    report.button(1'000, button_a, true);
    // A second down without a release between is the same press going on, so the count stays at 1.
    report.button(2'000, button_a, true);
    const Figures f = report.figures(10'000'000);
    EXPECT_EQ(f.buttons[button_a].presses, 1);
    EXPECT_FALSE(f.buttons[button_a].shortest_ms);
    EXPECT_TRUE(has(report_text(f), "button A     1 press, shortest not released, no bounces"));
}

// The figures can be taken at any time without changing what comes after.
TEST(SessionReport, FiguresOnTheWay) {
    SessionReport report;
    Feed feed(report);
    feed.hold(100, 100, 2 * second_us);
    // The window is still open at this moment and has to be counted in these figures without being
    // closed. If asking for them ended it, the later figures would show two periods, at 100 and
    // 104, with no noise.
    const Figures early = feed.end();
    feed.hold(104, 100, 2 * second_us);
    const Figures late = feed.end();
    EXPECT_EQ(early.axes[axis_x].rest->periods, 1);
    EXPECT_EQ(late.axes[axis_x].rest->periods, 1);  // still one window: 100 to 104
    // Two seconds at 100 and two at 104 average to 102, and within one window the step between
    // them counts as noise of 4.
    EXPECT_NEAR(late.axes[axis_x].rest->centre, 102, 0.01);
    EXPECT_EQ(late.axes[axis_x].rest->noise, 4);
}

// The benchmark's hour, here only to see that it runs and gives sound figures: the work a
// read costs is constant, and the report's memory is fixed.
TEST(SessionReport, BusyHour) {
    SessionReport report;
    const std::int64_t end_us = testing::feed_busy_hour(report);
    const Figures f = report.figures(end_us);
    // An hour of passes 5 ms apart is 3600 / 0.005 = 720,000, or 200 a second.
    EXPECT_EQ(f.passes, 720'000);
    EXPECT_DOUBLE_EQ(*f.passes_per_second, 200);
    // The feed swings 120 counts either side of 128, so the ends are 8 and 248. Reading these
    // exact ends shows that no extreme was lost over the hour.
    EXPECT_EQ(f.axes[axis_x].min, 8);
    EXPECT_EQ(f.axes[axis_x].max, 248);
    EXPECT_TRUE(f.circularity);
}

}  // namespace
}  // namespace axisprobe::report
