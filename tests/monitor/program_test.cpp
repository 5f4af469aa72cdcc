// The whole program on the scripted platform: the monitor at rest, the keys, the exit
// screen, the rate meter from virtual time, and the main loop's polls.
#include <gtest/gtest.h>

#include "../support/golden.h"
#include "../support/snapshot_text.h"
#include "app/main_loop.h"
#include "harness/run.h"
#include "monitor_rig.h"

namespace axisprobe::testing {
namespace {

using harness::RunResult;
using harness::Snapshot;

constexpr const char* title_and_rest =
    "at 0 axis x 130\n"
    "at 0 axis y 127\n"
    "at 0.1 key Enter\n";

TEST(MonitorScreen, AtRestMatchesTheGoldenSnapshot) {
    const RunResult run = harness::run_scenario_text(std::string(title_and_rest) +
                                                     "at 1 snap monitor-rest\nend 1.5\n");
    const Snapshot& s = snapshot(run, "monitor-rest");
    EXPECT_EQ(compare_golden("monitor-rest", s, GoldenParts::text_and_picture), "");
}

TEST(MonitorScreen, CountsAtTheStartPlaceShowFromTheStartAndAfterACalibration) {
    // Counts 128 and 114 put the pointer at its start place (420, 175) with nulls 128:
    // nothing moves, and both counts are on the screen all the same.
    const RunResult run = harness::run_scenario_text(
        "at 0 axis x 128\nat 0 axis y 114\nat 0.1 key Enter\nat 0.5 snap start\n"
        "at 1 key F2\nat 1.5 key Enter\n"
        "at 1.8 axis y 0\nat 2 key Enter\nat 2.3 axis y 255\nat 2.5 key Enter\n"
        "at 2.8 axis x 0\nat 3 key Enter\nat 3.3 axis x 255\nat 3.5 key Enter\n"
        "at 3.8 axis x 128\nat 3.8 axis y 114\nat 4 key Enter\nat 4.5 snap calibrated\n"
        "end 5\n");
    for (const char* name : {"start", "calibrated"}) {
        const ScreenText s(snapshot(run, name));
        EXPECT_EQ(s.text(8, 5, 21), "Measured Value : 114 ") << name;
        EXPECT_EQ(s.text(18, 5, 21), "Measured Value : 128 ") << name;
        EXPECT_EQ(s.text(10, 21, 6), " 128  ") << name << ": both ranges 255";
        EXPECT_EQ(s.text(20, 21, 6), " 128  ") << name;
    }
}

TEST(MonitorScreen, OtherKeysChangeNothing) {
    const RunResult run = harness::run_scenario_text(
        std::string(title_and_rest) +
        "at 1 snap before\n"
        "at 1.1 key Esc\nat 1.2 key Enter\nat 1.3 key 'a'\nat 1.4 key F4\nat 1.5 key F5\n"
        "at 1.6 key Home\nat 1.7 key F12\nat 1.8 key Space\nat 1.9 key PgDn\n"
        "at 2 snap after\nend 2.5\n");
    const Snapshot& before = snapshot(run, "before");
    const Snapshot& after = snapshot(run, "after");
    const ScreenText before_text(before);
    const ScreenText after_text(after);
    for (int r = 1; r <= 60; ++r) {
        if (r != 35) {  // the rate may differ from one group to the next
            EXPECT_EQ(before_text.row(r), after_text.row(r)) << "row " << r;
        }
    }
    for (int y = 0; y < 480; ++y) {
        if (y / 8 + 1 == 35) {
            continue;
        }
        for (int x = 0; x < 640; ++x) {
            const auto at = static_cast<std::size_t>(y * 640 + x);
            ASSERT_EQ(before.picture[at], after.picture[at]) << x << "," << y;
        }
    }
    EXPECT_EQ(run.exit_status, 3);
}

TEST(MonitorKeys, AtMostOneCommandPerPass) {
    // However three keys meet the pass's polls, one is the command and two are dropped.
    const RunResult run = harness::run_scenario_text(
        std::string(title_and_rest) +
        "at 1 key Up Up Up\nat 1.5 snap one\n"
        "at 2 key Up\nat 2.1 key Left\nat 2.2 key Right Right Right\nat 2.5 snap more\nend 3\n");
    EXPECT_EQ(ScreenText(snapshot(run, "one")).text(10, 21, 6), " 126  ");
    EXPECT_EQ(ScreenText(snapshot(run, "more")).text(10, 21, 6), " 124  ");
    EXPECT_EQ(ScreenText(snapshot(run, "more")).text(20, 21, 6), " 128  ");
}

TEST(ExitScreen, F1ShowsTheCreditsAndAnyKeyEndsWithStatus0) {
    const RunResult run = harness::run_scenario_text(
        std::string(title_and_rest) + "at 1 key F1\nat 2 snap exit-screen\nat 3 key Down\n");
    EXPECT_EQ(run.exit_status, 0);
    const auto text_modes = logged_times(run, "mode text");
    ASSERT_EQ(text_modes.size(), 2U);  // the title, and the exit screen
    EXPECT_GE(text_modes[1], 1.0);
    EXPECT_LT(text_modes[1], 1.01) << "F1 leaves the monitor within its pass";
    const auto exits = logged_times(run, "exit 0");
    ASSERT_EQ(exits.size(), 1U);
    EXPECT_GE(exits[0], 3.0);
    EXPECT_LT(exits[0], 3.001);
    const Snapshot& s = snapshot(run, "exit-screen");
    EXPECT_EQ(compare_golden("exit-screen", s, GoldenParts::text_and_picture), "");
    // The screen is cleared before the end.
    const ScreenText final_text(run.final_screen);
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(final_text.row(r), std::string(80, ' '));
    }
}

TEST(ExitScreen, EndsOnAnyKey) {
    for (const char* key : {"Esc", "'x'", "F1", "Up", "Enter"}) {
        const RunResult run = harness::run_scenario_text(
            std::string(title_and_rest) + "at 1 key F1\nat 2 key " + key + "\nend 5\n");
        EXPECT_EQ(run.exit_status, 0) << key;
        EXPECT_LT(run.end_time_us, 2'001'000) << key;
    }
}

TEST(RateMeter, ShowsTheRateOfTheVirtualTiming) {
    // Each pass's measured part takes two reads of 10 ms and one clock read of 1 us, so
    // every pass time reads 0.02 s; just after midnight the clock's floats are fine.
    const RunResult run = harness::run_scenario_text(
        "clock 00:00:01.00\ncost read_axis 10000\ncost seconds_since_midnight 1\n"
        "at 0.1 key Enter\nat 1 snap rate\nend 1.5\n");
    EXPECT_EQ(ScreenText(snapshot(run, "rate")).text(35, 22, 10), "50.0      ");
    EXPECT_TRUE(logged_times(run, "beep").empty());
}

TEST(RateMeter, APassAcrossMidnightGivesASanePositiveRate) {
    // The first group's last pass spans midnight (virtual 0.5 s).
    const RunResult run = harness::run_scenario_text(
        "clock 23:59:59.50\ncost read_axis 10000\ncost seconds_since_midnight 1\n"
        "at 0.1 key Enter\nat 0.45 snap before\nat 0.6 snap after\nend 1\n");
    EXPECT_EQ(ScreenText(snapshot(run, "before")).text(35, 22, 10), std::string(10, ' '));
    const double shown = std::stod(ScreenText(snapshot(run, "after")).text(35, 22, 10));
    EXPECT_GT(shown, 45.0);
    EXPECT_LT(shown, 55.0);
}

TEST(RateMeter, ZeroSamplerCostBeepsOncePerZeroGroupAndShowsOne) {
    const RunResult run = harness::run_scenario_text(
        "cost read_axis 0\nat 0 axis x 128\nat 0 axis y 128\n"
        "at 0.1 key Enter\nat 1.95 snap rate\nend 2\n");
    EXPECT_EQ(ScreenText(snapshot(run, "rate")).text(35, 22, 10), " 1.0      ");
    // Every fault is answered by one beep, and nothing else beeps.
    const std::vector<std::string> answers = logged_names(run, {"fault arithmetic", "beep"});
    ASSERT_GE(answers.size(), 8U);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i], i % 2 == 0 ? "fault arithmetic" : "beep") << i;
    }
}

TEST(FireButtons, AHeldButtonReadsOnInEverySnapshot) {
    std::string scenario = std::string(title_and_rest) + "at 0.5 button b down\n";
    for (int i = 0; i < 40; ++i) {
        scenario +=
            "at " + std::to_string(1.0 + i * 0.0037) + " snap held" + std::to_string(i) + "\n";
    }
    scenario += "end 1.2\n";
    const RunResult run = harness::run_scenario_text(scenario);
    for (const Snapshot& s : run.snapshots) {
        const ScreenText text(s);
        EXPECT_EQ(text.text(30, 22, 3), "ON ") << s.name;
        EXPECT_EQ(text.text(28, 22, 3), "OFF") << s.name;
    }
}

TEST(MonitorKeys, F2CalibratesAndRebuildsTheMonitor) {
    // The stick never moves, so both ranges are 0 and both nulls become 256.
    const RunResult run = harness::run_scenario_text(
        std::string(title_and_rest) +
        "at 1 key F2\nat 1.5 key Enter\nat 2 key Enter\nat 2.5 key Enter\nat 3 key Enter\n"
        "at 3.5 key Enter\nat 4 key Enter\nat 4.5 snap rebuilt\nend 5\n");
    const Snapshot& s = snapshot(run, "rebuilt");
    const ScreenText text(s);
    EXPECT_EQ(text.text(10, 21, 6), " 256  ");
    EXPECT_EQ(text.text(20, 21, 6), " 256  ");
    EXPECT_EQ(text.text(6, 10, 6), "Y AXIS");
    EXPECT_EQ(text.text(42, 5, 22), "HELP                F3");
    // Both markers stand at rnd(0.5 x 256 + 25) = 153: their tips at x 159.
    EXPECT_EQ(s.picture[98 * 640 + 159], 11);
    EXPECT_EQ(s.picture[178 * 640 + 159], 12);
    EXPECT_EQ(s.picture[98 * 640 + 95], 0) << "the old marker went with the clear";
}

TEST(MonitorKeys, F3ShowsHelpAndRestoresTheLowerPanel) {
    const RunResult run = harness::run_scenario_text(
        std::string(title_and_rest) +
        "at 1 snap before\nat 1.2 key F3\nat 1.6 key Esc\nat 2 snap after\nend 2.5\n");
    const ScreenText before(snapshot(run, "before"));
    const ScreenText after(snapshot(run, "after"));
    for (int r = 36; r <= 60; ++r) {
        EXPECT_EQ(before.row(r), after.row(r)) << "row " << r;
    }
    for (int r = 1; r <= 34; ++r) {
        EXPECT_EQ(before.row(r), after.row(r)) << "row " << r;
    }
}

TEST(MainLoop, F1LeavesWithinItsPassAndPollsThreeTimesAPass) {
    MonitorRig rig;
    rig.devices.keys = {keys::none, keys::up, keys::none, keys::none, keys::f1, keys::esc};
    rig.devices.counts = {128, 128};
    main_loop(rig.monitor);
    // Pass 1: the first poll is dropped, Up is the command, the third poll is dropped.
    // Pass 2: F1 is the command; the loop ends before its third poll, so Esc waits.
    EXPECT_EQ(rig.program.nulls.y_null, 126);
    EXPECT_EQ(rig.devices.polls, 3 + 2);
    ASSERT_EQ(rig.devices.keys.size(), 1U);
    EXPECT_EQ(rig.devices.keys.front(), keys::esc);
}

TEST(Recovery, AFaultedStepRunsAgainAfterOneBeep) {
    MonitorRig rig;
    rig.pass(100, 100);
    rig.state.pass_start = 5.0F;
    rig.state.rate_total = 0.25F;
    const MonitorState before = rig.state;
    int runs = 0;
    const int result = rig.out.step([&] {
        if (++runs == 1) {
            throw DisplayFault("refused once");
        }
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(rig.devices.beeps, 1);
    EXPECT_EQ(rig.state.pass_start, 0.0F);
    EXPECT_EQ(rig.state.rate_total, 1.0F);
    // The pictures stay where the monitor believes they stand.
    EXPECT_EQ(rig.state.prev_x, before.prev_x);
    EXPECT_EQ(rig.state.prev_y, before.prev_y);
    EXPECT_EQ(rig.state.x_pos, before.x_pos);
    EXPECT_EQ(rig.state.y_pos, before.y_pos);
}

TEST(MainLoop, DispatchFollowsTheCommandTable) {
    // The keys as the keyboard delivers them (NUL and a scan code, or one character),
    // written out here rather than taken from the program's own names for them.
    struct Case {
        const char* name;
        KeyString key;
        Command command;
    };
    const Case cases[] = {
        {"F1", KeyString::extended(59), Command::quit},
        {"F2", KeyString::extended(60), Command::calibrate},
        {"F3", KeyString::extended(61), Command::help},
        {"Up", KeyString::extended(72), Command::adjust_null},
        {"Down", KeyString::extended(80), Command::adjust_null},
        {"Left", KeyString::extended(75), Command::adjust_null},
        {"Right", KeyString::extended(77), Command::adjust_null},
        {"no key", KeyString{}, Command::none},
        {"Esc", KeyString::character(27), Command::none},
        {"Enter", KeyString::character(13), Command::none},
        {"F4", KeyString::extended(62), Command::none},
        {"F5", KeyString::extended(63), Command::none},
        {"Home", KeyString::extended(71), Command::none},
        {"F11", KeyString::extended(133), Command::none},
        {"';', the character of F1's scan code", KeyString::character(';'), Command::none},
        {"'H', the letter, not the scan code 72", KeyString::character('H'), Command::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command_for(c.key), c.command) << c.name;
    }
}

}  // namespace
}  // namespace axisprobe::testing
