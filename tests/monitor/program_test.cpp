// The whole program on the scripted platform: the monitor at rest, the keys, the exit
// screen, the rate meter from virtual time, and the main loop's polls.
#include <gtest/gtest.h>

#include <sstream>

#include "app/main_loop.h"
#include "monitor_rig.h"
#include "harness/run.h"

namespace axisprobe::testing {
namespace {

using scripted::RunResult;
using scripted::Snapshot;

const Snapshot& snap(const RunResult& run, const std::string& name) {
    for (const Snapshot& s : run.snapshots) {
        if (s.name == name) {
            return s;
        }
    }
    ADD_FAILURE() << "no snapshot " << name;
    static const Snapshot none;
    return none;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Row r of a snapshot's text part, without its number and bars.
std::string row(const Snapshot& s, int r) {
    const auto all = lines(s.text);
    if (static_cast<std::size_t>(r + 1) >= all.size()) {
        return {};
    }
    const std::string& line = all[static_cast<std::size_t>(r + 1)];
    return line.substr(3, line.size() - 4);
}

// Every line of events.log that ends with the given event, as times in seconds.
std::vector<double> event_times(const RunResult& run, const std::string& event) {
    std::vector<double> times;
    for (const std::string& line : lines(run.events_log)) {
        const auto space = line.find(' ');
        if (line.substr(space + 1) == event) {
            times.push_back(std::stod(line.substr(0, space)));
        }
    }
    return times;
}

constexpr const char* title_and_rest =
    "at 0 axis x 130\n"
    "at 0 axis y 127\n"
    "at 0.1 key Enter\n";

TEST(MonitorScreen, AtRestMatchesTheGoldenSnapshot) {
    const RunResult run = scripted::run_scenario_text(std::string(title_and_rest) +
                                                      "at 1 snap monitor-rest\nend 1.5\n");
    const Snapshot& s = snap(run, "monitor-rest");
    EXPECT_EQ(compare_golden("monitor-rest", s.text, s.width, s.height, s.picture), "");
}

TEST(MonitorScreen, CountsAtTheStartPlaceShowFromTheStartAndAfterACalibration) {
    // Counts 128 and 114 put the pointer at its start place (420, 175) with nulls 128:
    // nothing moves, and both counts are on the screen all the same.
    const RunResult run = scripted::run_scenario_text(
        "at 0 axis x 128\nat 0 axis y 114\nat 0.1 key Enter\nat 0.5 snap start\n"
        "at 1 key F2\nat 1.5 key Enter\n"
        "at 1.8 axis y 0\nat 2 key Enter\nat 2.3 axis y 255\nat 2.5 key Enter\n"
        "at 2.8 axis x 0\nat 3 key Enter\nat 3.3 axis x 255\nat 3.5 key Enter\n"
        "at 3.8 axis x 128\nat 3.8 axis y 114\nat 4 key Enter\nat 4.5 snap calibrated\n"
        "end 5\n");
    for (const char* name : {"start", "calibrated"}) {
        const Snapshot& s = snap(run, name);
        EXPECT_EQ(row(s, 8).substr(4, 21), "Measured Value : 114 ") << name;
        EXPECT_EQ(row(s, 18).substr(4, 21), "Measured Value : 128 ") << name;
        EXPECT_EQ(row(s, 10).substr(20, 6), " 128  ") << name << ": both ranges 255";
        EXPECT_EQ(row(s, 20).substr(20, 6), " 128  ") << name;
    }
}

TEST(MonitorScreen, OtherKeysChangeNothing) {
    const RunResult run = scripted::run_scenario_text(
        std::string(title_and_rest) +
        "at 1 snap before\n"
        "at 1.1 key Esc\nat 1.2 key Enter\nat 1.3 key 'a'\nat 1.4 key F4\nat 1.5 key F5\n"
        "at 1.6 key Home\nat 1.7 key F12\nat 1.8 key Space\nat 1.9 key PgDn\n"
        "at 2 snap after\nend 2.5\n");
    const Snapshot& before = snap(run, "before");
    const Snapshot& after = snap(run, "after");
    for (int r = 1; r <= 60; ++r) {
        if (r != 35) {  // the rate may differ from one group to the next
            EXPECT_EQ(row(before, r), row(after, r)) << "row " << r;
        }
    }
    for (int y = 0; y < 480; ++y) {
        if (y / 8 + 1 == 35) {
            continue;
        }
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(before.picture[y * 640 + x], after.picture[y * 640 + x]) << x << "," << y;
        }
    }
    EXPECT_EQ(run.exit_status, 3);
}

TEST(MonitorKeys, AtMostOneCommandPerPass) {
    // However three keys meet the pass's polls, one is the command and two are dropped.
    const RunResult run = scripted::run_scenario_text(
        std::string(title_and_rest) +
        "at 1 key Up Up Up\nat 1.5 snap one\n"
        "at 2 key Up\nat 2.1 key Left\nat 2.2 key Right Right Right\nat 2.5 snap more\nend 3\n");
    EXPECT_EQ(row(snap(run, "one"), 10).substr(20, 6), " 126  ");
    EXPECT_EQ(row(snap(run, "more"), 10).substr(20, 6), " 124  ");
    EXPECT_EQ(row(snap(run, "more"), 20).substr(20, 6), " 128  ");
}

TEST(ExitScreen, F1ShowsTheCreditsAndAnyKeyEndsWithStatus0) {
    const RunResult run = scripted::run_scenario_text(
        std::string(title_and_rest) + "at 1 key F1\nat 2 snap exit-screen\nat 3 key Down\n");
    EXPECT_EQ(run.exit_status, 0);
    const auto text_modes = event_times(run, "mode text");
    ASSERT_EQ(text_modes.size(), 2U);  // the title, and the exit screen
    EXPECT_GE(text_modes[1], 1.0);
    EXPECT_LT(text_modes[1], 1.01) << "F1 leaves the monitor within its pass";
    const auto exits = event_times(run, "exit 0");
    ASSERT_EQ(exits.size(), 1U);
    EXPECT_GE(exits[0], 3.0);
    EXPECT_LT(exits[0], 3.001);
    const Snapshot& s = snap(run, "exit-screen");
    EXPECT_EQ(compare_golden("exit-screen", s.text, s.width, s.height, s.picture), "");
    // The screen is cleared before the end.
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(run.final_screen, r), std::string(80, ' '));
    }
}

TEST(ExitScreen, EndsOnAnyKey) {
    for (const char* key : {"Esc", "'x'", "F1", "Up", "Enter"}) {
        const RunResult run = scripted::run_scenario_text(std::string(title_and_rest) +
                                                          "at 1 key F1\nat 2 key " + key +
                                                          "\nend 5\n");
        EXPECT_EQ(run.exit_status, 0) << key;
        EXPECT_LT(run.end_time_us, 2'001'000) << key;
    }
}

TEST(RateMeter, ShowsTheRateOfTheVirtualTiming) {
    // Each pass's measured part takes two reads of 10 ms and one clock read of 1 us, so
    // every pass time reads 0.02 s; just after midnight the clock's floats are fine.
    const RunResult run = scripted::run_scenario_text(
        "clock 00:00:01.00\ncost read_axis 10000\ncost seconds_since_midnight 1\n"
        "at 0.1 key Enter\nat 1 snap rate\nend 1.5\n");
    EXPECT_EQ(row(snap(run, "rate"), 35).substr(21, 10), "50.0      ");
    EXPECT_TRUE(event_times(run, "beep").empty());
}

TEST(RateMeter, APassAcrossMidnightGivesASanePositiveRate) {
    // The first group's last pass spans midnight (virtual 0.5 s).
    const RunResult run = scripted::run_scenario_text(
        "clock 23:59:59.50\ncost read_axis 10000\ncost seconds_since_midnight 1\n"
        "at 0.1 key Enter\nat 0.45 snap before\nat 0.6 snap after\nend 1\n");
    EXPECT_EQ(row(snap(run, "before"), 35).substr(21, 10), std::string(10, ' '));
    const double shown = std::stod(row(snap(run, "after"), 35).substr(21, 10));
    EXPECT_GT(shown, 45.0);
    EXPECT_LT(shown, 55.0);
}

TEST(RateMeter, ZeroSamplerCostBeepsOncePerZeroGroupAndShowsOne) {
    const RunResult run = scripted::run_scenario_text(
        "cost read_axis 0\nat 0 axis x 128\nat 0 axis y 128\n"
        "at 0.1 key Enter\nat 1.95 snap rate\nend 2\n");
    EXPECT_EQ(row(snap(run, "rate"), 35).substr(21, 10), " 1.0      ");
    // Every fault is answered by one beep, and nothing else beeps.
    std::vector<std::string> answers;
    for (const std::string& line : lines(run.events_log)) {
        const std::string event = line.substr(line.find(' ') + 1);
        if (event == "fault arithmetic" || event == "beep") {
            answers.push_back(event);
        }
    }
    ASSERT_GE(answers.size(), 8U);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i], i % 2 == 0 ? "fault arithmetic" : "beep") << i;
    }
}

TEST(FireButtons, AHeldButtonReadsOnInEverySnapshot) {
    std::string scenario = std::string(title_and_rest) + "at 0.5 button b down\n";
    for (int i = 0; i < 40; ++i) {
        scenario += "at " + std::to_string(1.0 + i * 0.0037) + " snap held" + std::to_string(i) + "\n";
    }
    scenario += "end 1.2\n";
    const RunResult run = scripted::run_scenario_text(scenario);
    for (const Snapshot& s : run.snapshots) {
        EXPECT_EQ(row(s, 30).substr(21, 3), "ON ") << s.name;
        EXPECT_EQ(row(s, 28).substr(21, 3), "OFF") << s.name;
    }
}

TEST(MonitorKeys, F2CalibratesAndRebuildsTheMonitor) {
    // The stick never moves, so both ranges are 0 and both nulls become 256.
    const RunResult run = scripted::run_scenario_text(
        std::string(title_and_rest) +
        "at 1 key F2\nat 1.5 key Enter\nat 2 key Enter\nat 2.5 key Enter\nat 3 key Enter\n"
        "at 3.5 key Enter\nat 4 key Enter\nat 4.5 snap rebuilt\nend 5\n");
    const Snapshot& s = snap(run, "rebuilt");
    EXPECT_EQ(row(s, 10).substr(20, 6), " 256  ");
    EXPECT_EQ(row(s, 20).substr(20, 6), " 256  ");
    EXPECT_EQ(row(s, 6).substr(9, 6), "Y AXIS");
    EXPECT_EQ(row(s, 42).substr(4, 22), "HELP                F3");
    // Both markers stand at rnd(0.5 x 256 + 25) = 153: their tips at x 159.
    EXPECT_EQ(s.picture[98 * 640 + 159], 11);
    EXPECT_EQ(s.picture[178 * 640 + 159], 12);
    EXPECT_EQ(s.picture[98 * 640 + 95], 0) << "the old marker went with the clear";
}

TEST(MonitorKeys, F3ShowsHelpAndRestoresTheLowerPanel) {
    const RunResult run = scripted::run_scenario_text(
        std::string(title_and_rest) +
        "at 1 snap before\nat 1.2 key F3\nat 1.6 key Esc\nat 2 snap after\nend 2.5\n");
    const Snapshot& before = snap(run, "before");
    const Snapshot& after = snap(run, "after");
    for (int r = 36; r <= 60; ++r) {
        EXPECT_EQ(row(before, r), row(after, r)) << "row " << r;
    }
    for (int r = 1; r <= 34; ++r) {
        EXPECT_EQ(row(before, r), row(after, r)) << "row " << r;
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
    struct Case {
        KeyString key;
        Command command;
    };
    const Case cases[] = {
        {keys::f1, Command::quit},        {keys::f2, Command::calibrate},
        {keys::f3, Command::help},        {keys::up, Command::adjust_null},
        {keys::down, Command::adjust_null}, {keys::left, Command::adjust_null},
        {keys::right, Command::adjust_null}, {keys::none, Command::none},
        {keys::esc, Command::none},       {keys::enter, Command::none},
        {keys::f4, Command::none},        {keys::f5, Command::none},
        {keys::home, Command::none},      {KeyString::character(';'), Command::none},
        {KeyString::character('H'), Command::none},  // the letter, not the scan code 72
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command_for(c.key), c.command) << static_cast<int>(c.key.scan_code());
    }
}

}  // namespace
}  // namespace axisprobe::testing
