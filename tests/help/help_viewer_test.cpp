// The help viewer in whole-program runs: F3 from the monitor, the menu, wrong choices and
// their one-second message, the pager's pages and scroll stops, Esc back to the menu and
// to the monitor, and golden snapshots of every topic's first and last page.
#include <gtest/gtest.h>

#include <string>

#include "../support/golden.h"
#include "../support/snapshot_text.h"
#include "help/help_topics.h"

namespace axisprobe {
namespace {

using harness::run_scenario_text;
using harness::RunResult;
using testing::ScreenText;
using testing::snapshot;

const std::string blank47(47, ' ');

std::string scenario(const std::string& events) {
    return std::string(testing::past_title) + events;
}

// n Down keys from time t on, ten at a time so that the type-ahead buffer never overflows.
std::string downs(double t, int n) {
    std::string out;
    for (; n > 0; n -= 10, t += 0.01) {
        out += "at " + std::to_string(t) + " key";
        for (int k = 0; k < std::min(n, 10); ++k) {
            out += " Down";
        }
        out += "\n";
    }
    return out;
}

struct MenuLine {
    int row;
    int column;
    char colour;
    std::string text;
};

const MenuLine menu_lines[] = {
    {38, 13, 'a', "HELP OPTIONS"},
    {40, 10, 'b', "F1 INTRODUCTION"},
    {42, 10, 'c', "F2 THEORY OF OPERATION"},
    {44, 10, 'd', "F3 CALIBRATION AND OPERATION"},
    {46, 10, 'e', "F4 PROBLEMS AND SOLUTIONS"},
    {48, 10, 'f', "F5 FUNCTIONS AND INDICATIONS"},
};

// Rows 35 to 54 hold the menu in columns 1 to 47 and nothing else there.
void expect_menu(const ScreenText& s) {
    for (int row = 35; row <= 54; ++row) {
        std::string expected = blank47;
        for (const MenuLine& m : menu_lines) {
            if (m.row == row) {
                expected.replace(static_cast<std::size_t>(m.column - 1), m.text.size(), m.text);
                EXPECT_EQ(s.colours(row, m.column, static_cast<int>(m.text.size())),
                          std::string(m.text.size(), m.colour))
                    << "row " << row;
            }
        }
        EXPECT_EQ(s.text(row, 1, 47), expected) << "row " << row;
    }
}

const std::string prompt = "Use the ↑ ↓ Keys to Scroll";

void expect_prompt(const ScreenText& s) {
    EXPECT_EQ(s.text(56, 1, 36), "         " + prompt + " ");
    EXPECT_EQ(s.colours(56, 10, 26), std::string(26, 'b'));
}

std::string line_of(const HelpTopic& topic, int n) {
    return std::string(topic.lines[static_cast<std::size_t>(n)]);
}

// The title on row 38 and lines top_line to top_line + 14 on rows 40 to 54.
void expect_page(const ScreenText& s, const HelpTopic& topic, int top_line) {
    SCOPED_TRACE(std::string(topic.menu_label) + " from line " + std::to_string(top_line));
    EXPECT_EQ(s.text(38, 1, 47), line_of(topic, 0) + " ");
    EXPECT_EQ(s.colours(38, 1, 46), std::string(46, 'c'));
    EXPECT_EQ(s.text(39, 1, 47), blank47);
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(s.text(40 + k, 1, 47), line_of(topic, top_line + k) + " ") << "row " << 40 + k;
        EXPECT_EQ(s.colours(40 + k, 1, 46), std::string(46, 'e')) << "row " << 40 + k;
    }
    expect_prompt(s);
    EXPECT_NE(s.header().find(" window 40-55 cursor 55,1 colour 14"), std::string::npos)
        << s.header();
}

TEST(HelpMenu, ReplacesTheLowerPanelOnlyLeftOfColumn48) {
    const RunResult r =
        run_scenario_text(scenario("at 1 snap before\n"
                                   "at 1.5 key F3\n"
                                   "at 2 snap menu\n"
                                   "end 2.1\n"));
    const ScreenText before(snapshot(r, "before"));
    const ScreenText menu(snapshot(r, "menu"));
    ASSERT_NE(before.row(38).find("QUIT"), std::string::npos) << "the monitor's legend";

    expect_menu(menu);
    EXPECT_NE(menu.header().find(" window 1-60 "), std::string::npos) << menu.header();
    EXPECT_NE(menu.header().find(" colour 15"), std::string::npos) << menu.header();
    // Rows 35 to 54 are pixel rows 272 to 431: right of x 375 the plot stays as it was.
    for (int y = 272; y <= 431; ++y) {
        for (int x = 376; x < 640; ++x) {
            ASSERT_EQ(menu.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
    }
    for (int row = 35; row <= 54; ++row) {
        EXPECT_EQ(menu.text(row, 48, 33), before.text(row, 48, 33)) << "row " << row;
    }
}

TEST(HelpMenu, AWrongChoiceBeepsAndShowsTheMessageForOneSecond) {
    for (const char* key : {"F6", "Up", "'a'", "Enter", "F12", "Home"}) {
        SCOPED_TRACE(key);
        const RunResult r =
            run_scenario_text(scenario("at 1.5 key F3\n"
                                       "at 2 key " +
                                       std::string(key) +
                                       "\n"
                                       "at 2.95 snap showing\n"
                                       "at 3.05 snap gone\n"
                                       "end 3.1\n"));
        const auto beeps = testing::logged(r, {"beep"});
        ASSERT_EQ(beeps.size(), 1U);
        EXPECT_NEAR(beeps[0].time_s, 2.0, 0.001);

        const ScreenText showing(snapshot(r, "showing"));
        EXPECT_EQ(showing.text(52, 1, 53), "         CHOICE MUST BE F1, F2, F3, F4, F5 OR ESCAPE ");
        EXPECT_EQ(showing.colours(52, 10, 43), std::string(43, 'c'));
        EXPECT_NE(showing.header().find(" colour 12"), std::string::npos);

        // Erased again, and the menu is as it was: it is not redrawn.
        const ScreenText gone(snapshot(r, "gone"));
        expect_menu(gone);
        EXPECT_EQ(gone.text(52, 1, 53), std::string(53, ' '));
    }
}

TEST(HelpMenu, WrongKeysTypedAheadAreAnsweredOneAfterAnother) {
    const RunResult r =
        run_scenario_text(scenario("at 1.5 key F3\n"
                                   "at 2 text \"abc\"\n"
                                   "at 2.02 key Esc\n"
                                   "at 4.5 snap third\n"
                                   "at 5.1 snap left\n"
                                   "end 5.2\n"));
    const auto beeps = testing::logged(r, {"beep"});
    ASSERT_EQ(beeps.size(), 3U);
    for (std::size_t i = 0; i < beeps.size(); ++i) {
        EXPECT_NEAR(beeps[i].time_s, 2.0 + static_cast<double>(i), 0.011) << i;
    }
    EXPECT_EQ(ScreenText(snapshot(r, "third")).text(52, 10, 14), "CHOICE MUST BE");
    // The Esc typed behind them waits its turn, then leaves help for the monitor.
    const ScreenText left(snapshot(r, "left"));
    EXPECT_EQ(left.text(38, 5, 22), "QUIT                F1");
    EXPECT_EQ(left.text(52, 1, 53), std::string(53, ' '));
}

// The clock starts again at 0 at midnight; the pause must still end after a second.
TEST(HelpMenu, AWrongChoiceJustBeforeMidnightStillPausesOneSecond) {
    const RunResult r = run_scenario_text("clock 23:59:59.50\n" +
                                          scenario("at 0.2 key F3\n"
                                                   "at 0.3 key F6\n"  // the clock reads 23:59:59.80
                                                   "at 0.31 key Esc\n"
                                                   "at 1.25 snap showing\n"
                                                   "at 1.4 snap after\n"
                                                   "end 1.5\n"));
    EXPECT_EQ(ScreenText(snapshot(r, "showing")).text(52, 10, 14), "CHOICE MUST BE");
    const ScreenText after(snapshot(r, "after"));
    EXPECT_EQ(after.text(52, 1, 53), std::string(53, ' '));
    EXPECT_EQ(after.text(38, 5, 22), "QUIT                F1") << "the Esc behind it was read";
}

TEST(HelpPager, EachTopicOpensOnItsFirstPageAndEscReturnsToTheMenu) {
    std::string events = "at 1.5 key F3\n";
    double t = 2;
    for (const HelpTopic& topic : help_topics) {
        const std::string key = "F" + std::to_string(topic.key.scan_code() - 58);
        events += "at " + std::to_string(t) + " key " + key + "\n";
        events += "at " + std::to_string(t + 0.1) + " snap first-" + key + "\n";
        events += "at " + std::to_string(t + 0.2) + " key Esc\n";
        events += "at " + std::to_string(t + 0.3) + " snap menu-" + key + "\n";
        t += 0.5;
    }
    events += "at " + std::to_string(t) + " key Esc\n";
    events += "at " + std::to_string(t + 0.1) + " snap monitor\n";
    events += "end " + std::to_string(t + 0.2) + "\n";
    const RunResult r = run_scenario_text(scenario(events));

    for (const HelpTopic& topic : help_topics) {
        const std::string key = "F" + std::to_string(topic.key.scan_code() - 58);
        const ScreenText first(snapshot(r, "first-" + key));
        expect_page(first, topic, 1);
        EXPECT_EQ(testing::compare_golden("help-" + key + "-first", snapshot(r, "first-" + key)),
                  "");

        // The menu comes back with its own window and colour; the prompt stays on row 56.
        const ScreenText menu(snapshot(r, "menu-" + key));
        SCOPED_TRACE("menu after " + key);
        expect_menu(menu);
        expect_prompt(menu);
        EXPECT_NE(menu.header().find(" window 1-60 "), std::string::npos) << menu.header();
        EXPECT_NE(menu.header().find(" colour 15"), std::string::npos) << menu.header();
    }

    // Back on the monitor: rows 38 to 54 hold the legend and nothing else; row 56 keeps
    // the prompt that the help viewer left there.
    const ScreenText monitor(snapshot(r, "monitor"));
    const std::pair<int, std::string> legend[] = {{38, "QUIT                F1"},
                                                  {40, "CALIBRATE NULL      F2"},
                                                  {42, "HELP                F3"},
                                                  {44, "SET Y NULL          ↑ ↓"},
                                                  {46, "SET X NULL          ← →"}};
    for (int row = 38; row <= 54; ++row) {
        int legend_end = 4;
        for (const auto& [legend_row, text] : legend) {
            if (legend_row == row) {
                legend_end = 4 + (row < 44 ? 22 : 23);
                EXPECT_EQ(monitor.text(row, 1, legend_end), "    " + text);
            }
        }
        EXPECT_EQ(monitor.text(row, legend_end + 1, 47 - legend_end),
                  blank47.substr(0, static_cast<std::size_t>(47 - legend_end)))
            << "row " << row;
        if (legend_end == 4) {
            EXPECT_EQ(monitor.text(row, 1, 4), "    ") << "row " << row;
        }
    }
    expect_prompt(monitor);
}

TEST(HelpPager, ScrollsOneLineAKeyWithinTheTopic) {
    // F1 first: Up on the first page, then one Down, then past the end and back one.
    std::string events =
        "at 1.5 key F3\n"
        "at 2 key F1\n"
        "at 2.1 snap first\n"
        "at 2.2 key Up Up Up 'x' F2\n"
        "at 2.3 snap after-up\n"
        "at 2.4 key Down\n"
        "at 2.5 snap one-down\n" +
        downs(2.6, 20) +
        "at 2.9 snap bottom\n"
        "at 3 key Up\n"
        "at 3.1 snap bottom-up\n"
        "at 3.2 key Esc\n";
    // Then every topic scrolled to its end, F4 before F1 so that F1 runs over F4's lines.
    double t = 4;
    for (const char* key : {"F4", "F5", "F1", "F2", "F3"}) {
        events += "at " + std::to_string(t) + " key " + key + "\n" + downs(t + 0.1, 70) + "at " +
                  std::to_string(t + 0.5) + " snap last-" + key + "\n" + "at " +
                  std::to_string(t + 0.6) + " key Esc\n";
        t += 1;
    }
    events += "end " + std::to_string(t) + "\n";
    const RunResult r = run_scenario_text(scenario(events));
    const HelpTopic& f1 = help_topics[0];

    EXPECT_EQ(snapshot(r, "after-up").text, snapshot(r, "first").text)
        << "Up on the first page and keys the pager ignores change nothing";
    expect_page(ScreenText(snapshot(r, "one-down")), f1, 2);
    expect_page(ScreenText(snapshot(r, "bottom")), f1, 9);
    expect_page(ScreenText(snapshot(r, "bottom-up")), f1, 8);

    for (const HelpTopic& topic : help_topics) {
        const std::string key = "F" + std::to_string(topic.key.scan_code() - 58);
        const int last_top = topic.last_line() - 15;
        const ScreenText last(snapshot(r, "last-" + key));
        expect_page(last, topic, last_top);
        EXPECT_EQ(testing::compare_golden("help-" + key + "-last", snapshot(r, "last-" + key)), "");
    }
    // F4's last page is lines 55 to 69, ending on a blank row 54.
    EXPECT_EQ(help_topics[3].last_line() - 15, 55);
    EXPECT_EQ(ScreenText(snapshot(r, "last-F4")).text(54, 1, 47), blank47);
}

}  // namespace
}  // namespace axisprobe
