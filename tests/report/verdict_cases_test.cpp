// The verdicts on sessions of a few lines each: every fault beside its healthy twin (the
// same session without the fault), so that a threshold drifting either way is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "json_reader.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"
#include "report/session_report.h"
#include "report/verdicts.h"
#include "session_feed.h"

namespace axisprobe::report {
namespace twins {

using testing::Feed;
using testing::Gate;

// Scripted stick sessions are played through a Feed into a SessionReport, and the results are
// checked at three levels: the Figures that end() returns, the verdicts drawn from them, and the
// text and JSON made from those. Small helpers script whole sessions, and the table of cases
// combines them with wear functions that change the counts of one axis. One test walks that table
// looking for codes that must or must not appear; the others get their Figures through figures_of
// and compare numbers. Each session starts with a fresh report and feed, so no case depends on the
// one before it.
constexpr std::int64_t second_us = 1'000'000;

// A healthy stick handled as a user does: let go, a sweep of each axis end to end in
// 2 s, let go, two rounds at 1.5 s a turn, let go, a press of each button.
void natural(Feed& f) {
    f.rest(128, 128, 1, 1, 2 * second_us);
    f.sweep_x(128, 1, 128, 8'000);
    f.sweep_x(1, 254, 128, 8'000);
    f.sweep_x(254, 128, 128, 8'000);
    f.rest(128, 128, 1, 1, 2 * second_us);
    f.sweep_y(128, 1, 128, 8'000);
    f.sweep_y(1, 254, 128, 8'000);
    f.sweep_y(254, 128, 128, 8'000);
    f.rest(128, 128, 1, 1, 2 * second_us);
    // A radius of 124 about 128 spans 4 to 252, so the round stays clear of the ends and the
    // healthy session gives no reason for a clipping verdict.
    f.gate(Gate::round, 128, 128, 124, 2, 1'500'000);
    f.move_to(128, 128, 60'000);
    f.rest(128, 128, 1, 1, 2 * second_us);
    f.press(button_a, 120'000);
    f.wait(200'000);
    f.press(button_b, 110'000);
    f.rest(128, 128, 1, 1, second_us);
}

// Twelve flicks out to the edge and back, in every direction, each from and to a rest.
void flicks(Feed& f) {
    f.rest(128, 128, 1, 1, 2 * second_us);
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees; with a radius of 126 the targets run from 2 (i = 6) to 254
        // (i = 0) on X. Rounding to the nearest count keeps opposite directions symmetric, where a
        // bare cast would cut towards zero.
        const double angle = i * 2 * std::numbers::pi / 12;
        f.move_to(static_cast<int>(std::lround(128 + 126 * std::cos(angle))),
                  static_cast<int>(std::lround(128 + 126 * std::sin(angle))), 40'000);
        f.move_to(128, 128, 60'000);
        f.rest(128, 128, 1, 1, 1'200'000);
    }
}

// Each axis swept once, slowly, end to end: the user moved the stick (so that a session
// about one axis shows no dead other one).
void sweep_both(Feed& f) {
    f.sweep_x(128, 1, 128, 8'000);
    f.sweep_x(1, 254, 128, 8'000);
    f.sweep_x(254, 128, 128, 8'000);
    f.sweep_y(128, 1, 128, 8'000);
    f.sweep_y(1, 254, 128, 8'000);
    f.sweep_y(254, 128, 128, 8'000);
}

// A rest of us with a spike on X every `every_us`: one read 30 counts away.
void spiky_rest(Feed& f, std::int64_t us, std::int64_t every_us) {
    for (std::int64_t t = 0; t < us; t += every_us) {
        // The rest gives up the 2 ms that the spike takes, so the period is exactly every_us: 8 s
        // at 500'000 makes 16 spikes, 9 s at 1'500'000 makes 6. An every_us of 2'000 or less would
        // leave no rest between spikes.
        f.rest(128, 128, 1, 1, every_us - 2'000);
        f.hold(158, 128, 2'000);
    }
    sweep_both(f);
}

struct Expect {
    const char* code;
    Level level;
};

// Both lists are partial. A note or a fine verdict named in neither passes unnoticed, but a fault
// whose code is missing from has fails the case.
struct Case {
    const char* name;
    std::function<void(Feed&)> session;
    std::vector<Expect> has;          // each of these, at that level
    std::vector<const char*> absent;  // none of these codes ("x:rest": none about X)
};

const Case cases[] = {
    {"a healthy stick handled naturally",
     natural,
     {{"travel", Level::fine},
      {"gaps_none", Level::fine},
      {"coverage", Level::fine},
      {"round", Level::fine},
      {"drift", Level::fine},
      {"button_clean", Level::fine}},
     {"spikes", "jitter", "creep", "rest_places", "gap_fast", "too_short"}},

    {"a dead X at one count",
     [](Feed& f) {
         // The wear function stands between the scripted position and the count reported, so
         // natural still moves the stick fully while X reads 131 throughout. The verdict must be
         // the dead axis alone, not an off-centre rest 3 counts from 128.
         f.wear(axis_x, [](int) { return 131; });
         natural(f);
     },
     {{"axis_dead", Level::fault}},
     {"x:off_centre", "x:rest", "x:noise", "x:drift"}},
    {"an open pot: X at 255",
     [](Feed& f) {
         // A constant 255 sits at the end of the range, which could also pass for clipping; the
         // absent list makes sure it is told as a dead axis instead.
         f.wear(axis_x, [](int) { return 255; });
         natural(f);
     },
     {{"axis_dead", Level::fault}},
     {"x:off_centre", "saturation", "x:gaps_none"}},
    {"a still stick, nobody moving it",
     [](Feed& f) { f.hold(128, 128, 5 * second_us); },
     {{"travel", Level::note}},
     {"axis_dead"}},

    {"X lost half way",
     [](Feed& f) {
         natural(f);
         for (int i = 0; i < 2; ++i) {
             for (int y = 1; y <= 254; ++y) {
                 f.hold(y < 2 ? 128 : 128, y, 8'000);
             }
         }
         f.wear(axis_x, nullptr);
         // X silent from here: the sweeps of Y go on at X's last count.
         for (int y = 254; y >= 1; --y) {
             // Eight passes on each count keep Y at the pace of the 8'000 us sweeps, as the feed
             // makes about 1000 passes a second. The way down from 254 to 1 thus leaves X silent
             // for about 2 s.
             for (int i = 0; i < 8; ++i) {
                 f.pass(std::nullopt, y);
             }
         }
     },
     {{"axis_lost", Level::fault}},
     {}},

    {"a spike every 0.5 s at rest",
     [](Feed& f) { spiky_rest(f, 8 * second_us, 500'000); },
     {{"spikes", Level::fault}},
     {"no_rest"}},
    {"a spike every 1.5 s at rest",
     [](Feed& f) { spiky_rest(f, 9 * second_us, 1'500'000); },
     {{"spikes", Level::fault}},
     {"no_rest"}},
    {"their twin: the same rest without spikes",
     [](Feed& f) {
         f.rest(128, 128, 1, 1, 8 * second_us);
         sweep_both(f);
     },
     {{"noise", Level::fine}},
     {"spikes", "no_rest", "creep"}},

    {"jitter of 6 while moving",
     [](Feed& f) {
         f.rest(128, 128, 1, 1, 2 * second_us);
         for (int c = 10; c <= 245; ++c) {
             f.hold(c, 128, 6'000);
             // Every fourth count is followed by 2 ms spent 6 counts back: at c = 12 the read
             // drops to 6, then goes on at 13. From 12 to 244 that makes 59 dips in one sweep.
             if (c % 4 == 0) {
                 f.hold(c - 6, 128, 2'000);
             }
         }
         sweep_both(f);
     },
     {{"jitter", Level::fault}},
     {}},
    {"its twin: the same sweep, clean",
     [](Feed& f) {
         f.rest(128, 128, 1, 1, 2 * second_us);
         // Same span and direction as the jittery sweep, so the backward reads are what separates
         // the two cases.
         f.sweep_x(10, 245, 128, 8'000);
         sweep_both(f);
     },
     {},
     {"jitter"}},

    {"a spring that comes back to two places 22 counts apart",
     [](Feed& f) {
         for (int i = 0; i < 6; ++i) {
             f.move_to(250, 128, 100'000);
             // Even turns come to rest at 128 and odd ones at 150, three rests each. Every return
             // starts from the same side, at 250, so the direction of approach cannot explain the
             // difference.
             f.move_to(i % 2 == 0 ? 128 : 150, 128, 60'000);
             f.rest(i % 2 == 0 ? 128 : 150, 128, 1, 1, 1'500'000);
         }
         sweep_both(f);
     },
     {{"rest_places", Level::fault}},
     {}},
    {"its twin: back to one place each time",
     [](Feed& f) {
         for (int i = 0; i < 6; ++i) {
             f.move_to(250, 128, 100'000);
             f.move_to(128, 128, 60'000);
             f.rest(128, 128, 1, 1, 1'500'000);
         }
         sweep_both(f);
     },
     {{"drift", Level::fine}},
     {"rest_places"}},

    {"creep: a count every 1.4 s within a rest",
     [](Feed& f) {
         for (int i = 0; i < 5; ++i) {
             // Five stays of 1.4 s at 126 to 130 add up to the 7 s of the twin. The position moves
             // 4 counts in all, which must be told as creep while the noise is still judged fine.
             f.rest(126 + i, 128, 0, 1, 1'400'000);
         }
         sweep_both(f);
     },
     {{"creep", Level::note}, {"noise", Level::fine}},
     {}},
    {"its twin: the same rest, still",
     [](Feed& f) {
         f.rest(128, 128, 0, 1, 7 * second_us);
         sweep_both(f);
     },
     {{"noise", Level::fine}},
     {"creep"}},

    {"twelve flicks of a healthy stick", flicks, {{"gap_fast", Level::note}}, {"gap_worn"}},
    {"a centre dead zone",
     [](Feed& f) {
         // Counts 123 to 133 all read 128, so a slow sweep goes 122, 128, 134 and skips five
         // counts on either side. Missing counts around the centre must be told as a dead zone,
         // not as wear.
         f.wear(axis_x, [](int c) { return c > 122 && c < 134 ? 128 : c; });
         natural(f);
     },
     {{"dead_zone", Level::note}},
     {"gap_worn"}},
    {"a worn track swept slowly",
     [](Feed& f) {
         // Seven counts, 170 to 176, read as 169, so an upward sweep jumps from 169 to 177. The
         // slow sweeps had time to show them, which is what makes the gap a fault.
         f.wear(axis_x, [](int c) { return c >= 170 && c <= 176 ? 169 : c; });
         natural(f);
     },
     {{"gap_worn", Level::fault}},
     {"gap_fast"}},
    {"the same worn track, only flicked over",
     [](Feed& f) {
         f.wear(axis_x, [](int c) { return c >= 170 && c <= 176 ? 169 : c; });
         // The wear is the same as in the case above, but flicks has no slow sweep. Counts missed
         // at speed prove nothing about the track, so the gap may be no more than a note.
         flicks(f);
     },
     {{"gap_fast", Level::note}},
     {"gap_worn"}},

    {"a stick clipped flat at both ends of both axes",
     [](Feed& f) {
         f.rest(128, 128, 1, 1, 2 * second_us);
         // A radius of 150 about 128 would run from -22 to 278, past both ends of the range, so
         // the edge is cut flat. The twin's 124 stays within 4 to 252.
         f.gate(Gate::round, 128, 128, 150, 2, 1'500'000);
     },
     {{"saturation", Level::note}},
     {}},
    {"its twin: a round gate within the ends",
     [](Feed& f) {
         f.rest(128, 128, 1, 1, 2 * second_us);
         f.gate(Gate::round, 128, 128, 124, 2, 1'500'000);
     },
     {{"round", Level::fine}},
     {"saturation"}},

    {"a session of 0.2 s",
     [](Feed& f) {
         // The worn track is there on purpose: one turn in 0.2 s is too little evidence, so the
         // gap must stay a note and no judgement on rest or roundness may appear.
         f.wear(axis_x, [](int c) { return c >= 170 && c <= 176 ? 169 : c; });
         f.gate(Gate::round, 128, 128, 124, 1, 200'000);
     },
     {{"too_short", Level::note}, {"gap_fast", Level::note}},
     {"gap_worn", "no_rest", "out_of_round", "round"}},
};

// Joins the codes for a failure message, marking a fault with "!" and a note with "?"; a fine
// verdict has no mark, as in "gap_worn! travel ".
std::string codes_of(const std::vector<Verdict>& list) {
    std::string out;
    for (const Verdict& v : list) {
        out += v.code + (v.level == Level::fault ? "!" : v.level == Level::note ? "?" : "") + " ";
    }
    return out;
}

TEST(Verdicts, FaultsAndTheirHealthyTwins) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionReport report;
        // The report is declared before the feed built on it, so it is also destroyed after it.
        Feed feed(report);
        c.session(feed);
        const Figures f = feed.end();
        const std::vector<Verdict> list = verdicts(f);
        // Every mismatch of a case is gathered here and compared with "" once at the end, so one
        // failure shows all that was wrong with the session.
        std::string wrong;
        for (const Expect& e : c.has) {
            // Code and level must match in the same verdict: a gap_fast raised to a fault does not
            // satisfy a case that expects it as a note.
            if (!std::any_of(list.begin(), list.end(), [&](const Verdict& v) {
                    return v.code == e.code && v.level == e.level;
                })) {
                wrong += std::string("missing ") + e.code + "\n";
            }
        }
        for (const std::string absent : c.absent) {
            // The prefix narrows the ban to X: "x:drift" allows a drift verdict on Y, while a
            // plain "drift" would forbid it on any axis. The rest of the code is compared whole,
            // not as a prefix.
            const bool on_x = absent.starts_with("x:");
            const std::string code = on_x ? absent.substr(2) : absent;
            if (std::any_of(list.begin(), list.end(), [&](const Verdict& v) {
                    return v.code == code && (!on_x || v.axis == axis_x);
                })) {
                wrong += "unwanted " + absent + "\n";
            }
        }
        // No fault but those the case names.
        for (const Verdict& v : list) {
            if (v.level == Level::fault &&
                !std::any_of(c.has.begin(), c.has.end(),
                             [&](const Expect& e) { return v.code == e.code; })) {
                wrong += "unexpected fault " + v.code + "\n";
            }
        }
        EXPECT_EQ(wrong, "") << codes_of(list) << "\n" << report_text(f);
    }
}

Figures figures_of(const std::function<void(Feed&)>& session) {
    SessionReport report;
    Feed feed(report);
    session(feed);
    return feed.end();
}

// Coverage is the share of a whole test reached: a complete one reaches 90 % or more, one
// that leaves a quadrant of the edge out 75 % or less, however that quadrant lies.
TEST(Figures, CoverageOfAWholeTest) {
    const auto sweeps = [](Feed& f) {
        f.rest(128, 128, 1, 1, 2 * second_us);
        sweep_both(f);
    };
    // The sessions capture sweeps by reference, so they must run while this test's scope lives, as
    // they do in the loop below.
    const struct {
        const char* name;
        std::function<void(Feed&)> session;
        double low, high;
    } coverage_cases[] = {
        {"two rounds and a sweep of each axis", natural, 90, 100},
        {"fast rounds: 1 s a turn",
         [&](Feed& f) {
             sweeps(f);
             f.gate(Gate::round, 128, 128, 124, 2, second_us);
         },
         90, 100},
        {"a square gate",
         [&](Feed& f) {
             sweeps(f);
             f.gate(Gate::square, 128, 128, 100, 2, 2 * second_us);
         },
         90, 100},
        {"rounds leaving out the quadrant from +X to +Y",
         [&](Feed& f) {
             sweeps(f);
             // The arc starts at 90 degrees and spans 270, so the part from 0 to 90 is never
             // visited. The next case starts at 45 and ends at 315, moving the same hole around
             // +X.
             f.gate(Gate::round, 128, 128, 124, 4, 1'500'000, 0, 90, 270);
         },
         0, 75},
        {"rounds leaving out the quadrant around +X",
         [&](Feed& f) {
             sweeps(f);
             f.gate(Gate::round, 128, 128, 124, 4, 1'500'000, 0, 45, 270);
         },
         0, 75},
        {"rounds without the sweeps",
         [](Feed& f) {
             f.rest(128, 128, 1, 1, 2 * second_us);
             // The whole edge is reached, yet the share may not pass 20: coverage needs the sweeps
             // of the axes as well as the rounds.
             f.gate(Gate::round, 128, 128, 124, 2, 1'500'000);
         },
         0, 20},
    };
    for (const auto& c : coverage_cases) {
        SCOPED_TRACE(c.name);
        const Figures f = figures_of(c.session);
        // Coverage may be missing, so it is tested before it is read; the assertion ends the whole
        // test, not just this case.
        ASSERT_TRUE(f.coverage_percent);
        EXPECT_GE(*f.coverage_percent, c.low) << f.edge_percent << " " << f.axes_percent;
        EXPECT_LE(*f.coverage_percent, c.high) << f.edge_percent << " " << f.axes_percent;
    }
}

// One shape reads the same however it is turned.
TEST(Figures, CircularityDoesNotDependOnTheTurn) {
    const struct {
        Gate shape;
        double r;
    } shapes[] = {{Gate::square, 90}, {Gate::rounded, 110}, {Gate::round, 120}};
    for (const auto& shape : shapes) {
        std::vector<double> errors;
        // A square looks the same after every 90 degrees and mirrors about 45, so turns from 0 to
        // 45 cover all its distinct positions.
        for (const double turn : {0.0, 10.0, 22.5, 45.0}) {
            const Figures f = figures_of([&](Feed& feed) {
                feed.rest(128, 128, 0, 0, 2 * second_us);
                feed.gate(shape.shape, 128, 128, shape.r, 2, 2 * second_us, turn);
            });
            ASSERT_TRUE(f.circularity) << turn;
            errors.push_back(f.circularity->error_percent);
        }
        const auto [low, high] = std::minmax_element(errors.begin(), errors.end());
        // Comparing the lowest error with the highest bounds every pair of turns at once, without
        // fixing what the error of each shape should be.
        EXPECT_LT(*high - *low, 0.6)
            << static_cast<int>(shape.shape) << ": " << *low << " to " << *high;
    }
}

// The passes a second count the time the monitor ran: ten seconds at the title first
// change nothing.
TEST(Figures, PassesASecondOverTheMonitorsTime) {
    const Figures straight = figures_of(natural);
    const Figures after_title = figures_of([](Feed& f) {
        f.wait(10 * second_us);
        natural(f);
    });
    ASSERT_TRUE(straight.passes_per_second && after_title.passes_per_second);
    EXPECT_NEAR(*straight.passes_per_second, 1000, 1);
    // The natural session lasts about 20 s, so counting the ten seconds of waiting would pull the
    // rate down by about a third, far outside the tolerance of 1. The wait shows up in duration_s
    // and must leave monitor_s alone.
    EXPECT_NEAR(*after_title.passes_per_second, *straight.passes_per_second, 1);
    EXPECT_NEAR(after_title.duration_s, straight.duration_s + 10, 0.01);
    EXPECT_NEAR(after_title.monitor_s, straight.monitor_s, 0.01);
}

// After an axis goes silent its last count stands: the other axis's moves are positions
// still, and when it last answered is told.
TEST(Figures, PositionsAfterAnAxisWentSilent) {
    const Figures f = figures_of([](Feed& feed) {
        feed.hold(100, 128, second_us);
        for (int y = 128; y <= 250; ++y) {
            feed.pass(std::nullopt, y);
        }
    });
    // Positions are indexed as Y times count_values plus X. X held 100 before it fell silent, and
    // Y reached 250 afterwards, so this bit is set only if the last X is carried on.
    EXPECT_TRUE(f.reached.test(250 * count_values + 100));
    ASSERT_TRUE(f.axes[axis_x].last_count_s && f.axes[axis_x].silent_since_s);
    // The two times lie one pass of 1 ms apart, half a pass on either side of the switch at 1 s.
    EXPECT_NEAR(*f.axes[axis_x].last_count_s, 0.9995, 1e-6);
    EXPECT_NEAR(*f.axes[axis_x].silent_since_s, 1.0005, 1e-6);
    EXPECT_FALSE(f.axes[axis_y].silent_since_s);
}

// report.json's verdicts are the list the picture shows, each with its level, code, axis
// or button and the very line report.txt prints (unwrapped).
TEST(Figures, VerdictsInTheJson) {
    const Figures f = figures_of([](Feed& feed) {
        feed.wear(axis_x, [](int c) { return c >= 170 && c <= 176 ? 169 : c; });
        natural(feed);
        // A press of 2 ms, against the 110 ms and 120 ms ones in natural, gives the session its
        // bounce beside the worn gap.
        feed.press(button_b, 2'000);
    });
    const auto parsed = testing::JsonReader(report_json(f)).read();
    ASSERT_TRUE(parsed);
    const testing::Json& list = (*parsed)["verdicts"];
    const std::vector<Verdict> shown = verdicts_by_level(f);
    // Asserted, not just expected, because the loop below uses one index for both lists.
    ASSERT_EQ(list.items.size(), shown.size());
    std::string words = report_text(f);
    // A newline followed by three or more spaces marks a wrapped line. Each pass replaces the
    // break and its whole indent with one space, so the search finds one break fewer and comes to
    // an end.
    for (std::size_t at = words.find("\n   "); at != std::string::npos; at = words.find("\n   ")) {
        const std::size_t end = words.find_first_not_of(' ', at + 1);
        words.replace(at, end - at, " ");  // the wrapped lines joined again
    }
    Level last = Level::fault;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const testing::Json& v = list.items[i];
        const char* level = shown[i].level == Level::fault  ? "fault"
                            : shown[i].level == Level::note ? "note"
                                                            : "fine";
        EXPECT_EQ(v["level"].text, level);
        EXPECT_EQ(v["code"].text, shown[i].code);
        // The check relies on the levels being ordered fine, note, fault from low to high;
        // starting from fault lets any level come first.
        EXPECT_LE(shown[i].level, last);  // faults first, then notes, then what is fine
        last = shown[i].level;
        EXPECT_EQ(v["axis"].is_null(), !shown[i].axis);
        EXPECT_EQ(v["button"].is_null(), !shown[i].button);
        // The text, its label's padding aside, is report.txt's line.
        std::string line = shown[i].label;
        // The label column is 13 wide, and a longer label still gets one space: 5 characters are
        // padded to 13, while 15 become 16.
        line.resize(std::max<std::size_t>(line.size() + 1, 13), ' ');
        EXPECT_NE(words.find(line + verdict_words(shown[i])), std::string::npos) << v["text"].text;
        EXPECT_EQ(v["text"].text, verdict_line(shown[i]));
    }
    const auto code = [&](const char* c) {
        return std::count_if(list.items.begin(), list.items.end(),
                             [&](const testing::Json& v) { return v["code"].text == c; });
    };
    EXPECT_EQ(code("gap_worn"), 1);
    EXPECT_EQ(code("bounce"), 1);
    EXPECT_EQ(list.items[0]["level"].text, "fault");
}

}  // namespace twins
}  // namespace axisprobe::report
