// Scenario runs of the whole program through start-up: the title screen, its key wait
// and the display-requirement exit, read back from snapshots and events.log.
#include <gtest/gtest.h>

#include <string>

#include "harness/run.h"
#include "../support/snapshot_text.h"

namespace axisprobe::harness {
namespace {

// A snapshot's rows, whole, and its mode line, through the tests' one snapshot reader.
std::string text_row(const Snapshot& snap, int row) { return testing::ScreenText(snap).row(row); }
std::string colour_row(const Snapshot& snap, int row) {
    return testing::ScreenText(snap).colours(row, 1, 80);
}
std::string header(const Snapshot& snap) { return testing::ScreenText(snap).header(); }

TEST(StartUp, TitleLinesStandAtTheirRowsColumnsAndColours) {
    const RunResult r = run_scenario_text("end 1\nat 0.5 snap title\n");
    EXPECT_EQ(r.exit_status, 3);
    ASSERT_EQ(r.snapshots.size(), 1U);
    const Snapshot& title = r.snapshots[0];
    EXPECT_EQ(title.name, "title");
    EXPECT_EQ(header(title).rfind("mode text grid 40x50 window 1-49 ", 0), 0U) << header(title);

    const struct {
        int row;
        int column;
        char colour;
        std::string text;
    } lines[] = {
        {12, 12, 'c', "AXISPROBE"},
        {14, 13, 'd', "Version 3.01"},
        {16, 7, 'd', "640x480 VGA Systems Only !!"},
        {20, 8, 'e', "hit any key to continue"},
    };
    for (const auto& l : lines) {
        const std::string text = text_row(title, l.row);
        const std::string colours = colour_row(title, l.row);
        ASSERT_EQ(text.size(), 40U) << l.row;
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(l.column - 1)),
                  std::string(static_cast<std::size_t>(l.column - 1), ' '));
        EXPECT_EQ(text.substr(static_cast<std::size_t>(l.column - 1), l.text.size()), l.text);
        EXPECT_EQ(colours.substr(static_cast<std::size_t>(l.column - 1), l.text.size()),
                  std::string(l.text.size(), l.colour))
            << l.row;
        EXPECT_EQ(colours[static_cast<std::size_t>(l.column - 2)], '.') << l.row;
    }
    // The maker's line: row 48 from column 2 in yellow; its wording is the program's own.
    EXPECT_EQ(text_row(title, 48)[0], ' ');
    EXPECT_NE(text_row(title, 48)[1], ' ');
    EXPECT_EQ(colour_row(title, 48)[1], 'e');
    EXPECT_EQ(text_row(title, 13), std::string(40, ' '));
    EXPECT_EQ(colour_row(title, 13), std::string(40, '.'));

    // The picture: the text mode at its own size, the title's letters in light red.
    EXPECT_EQ(title.width, 320);
    EXPECT_EQ(title.height, 400);
    ASSERT_EQ(title.picture.size(), 320U * 400U);
    int red = 0;
    for (int y = 88; y < 96; ++y) {
        for (int x = 88; x < 160; ++x) {
            red += title.picture[static_cast<std::size_t>(y * 320 + x)] == 12 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 50);

    EXPECT_EQ(r.events_log, "0.000000 mode text\n0.000000 grid 40x50\n1.000000 end\n");
    EXPECT_EQ(r.final_screen.name, "final");
    EXPECT_EQ(r.final_screen.text, title.text);  // still waiting at the title
}

TEST(StartUp, AKeyTypedAheadEndsTheTitleWaitAndIsConsumed) {
    // F1 would end the program if it reached the monitor's command keys.
    for (const char* key : {"F1", "'q'"}) {
        const RunResult r =
            run_scenario_text(std::string("end 2\nat 0 key ") + key + "\nat 1 snap monitor\n");
        EXPECT_EQ(r.exit_status, 3) << key;
        ASSERT_EQ(r.snapshots.size(), 1U);
        EXPECT_EQ(header(r.snapshots[0]).rfind("mode vga16 ", 0), 0U)
            << key << ": " << header(r.snapshots[0]);
        // The wait polled once and the key was there: vga16 comes after one poll's cost.
        EXPECT_EQ(
            r.events_log.find("0.000000 mode text\n0.000000 grid 40x50\n0.000010 mode vga16\n"), 0U)
            << r.events_log;
        EXPECT_EQ(r.events_log.find("mode text", 20), std::string::npos) << r.events_log;
    }
}

TEST(StartUp, NoFortyByFiftyGridGivesTheMessageAtOnce) {
    const RunResult r = run_scenario_text("display refuse grid 40x50\nat 0 snap never\n");
    EXPECT_EQ(r.exit_status, 0);
    // The program ended without a single device call, so not even the snap at 0 was due.
    EXPECT_TRUE(r.snapshots.empty());
    EXPECT_EQ(r.end_time_us, 0);
    EXPECT_EQ(r.events_log,
              "0.000000 mode text\n0.000000 fault display\n0.000000 mode text\n0.000000 exit 0\n");
    const Snapshot& s = r.final_screen;
    EXPECT_EQ(header(s).rfind("mode text grid 80x25 ", 0), 0U) << header(s);
    EXPECT_EQ(text_row(s, 1),
              " Sorry this program requires a VGA adapter at 640 x 480" + std::string(25, ' '));
    EXPECT_EQ(text_row(s, 2), " w/16 colors." + std::string(67, ' '));
    EXPECT_EQ(text_row(s, 3), std::string(80, ' '));
    EXPECT_EQ(s.text.find("AXISPROBE"), std::string::npos);
    EXPECT_EQ(r.final_screen.width, 640);
    EXPECT_EQ(r.final_screen.height, 200);
}

TEST(StartUp, NoVgaModeShowsTheTitleThenTheMessageAfterTheKey) {
    const RunResult r = run_scenario_text(
        "display refuse mode vga16\n"
        "at 0.5 snap title\n"
        "at 1 key Enter\n");
    EXPECT_EQ(r.exit_status, 0);
    ASSERT_EQ(r.snapshots.size(), 1U);
    EXPECT_EQ(text_row(r.snapshots[0], 12).substr(11, 9), "AXISPROBE");
    // The poll at 1.000000 takes the key; the switch follows after its 10 us.
    EXPECT_EQ(r.events_log,
              "0.000000 mode text\n0.000000 grid 40x50\n"
              "1.000010 fault display\n1.000010 mode text\n1.000010 exit 0\n");
    const Snapshot& s = r.final_screen;
    EXPECT_EQ(text_row(s, 1).substr(0, 55),
              " Sorry this program requires a VGA adapter at 640 x 480");
    EXPECT_EQ(text_row(s, 2).substr(0, 13), " w/16 colors.");
    EXPECT_EQ(colour_row(s, 2).substr(0, 14), std::string(13, '7') + ".");
}

TEST(RunScenarioText, ARefusedScenarioRunsNothing) {
    try {
        run_scenario_text("end 1\nat 1 snap ../x\n");
        FAIL() << "not refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).rfind("scenario:2: ", 0), 0U) << e.what();
    }
}

}  // namespace
}  // namespace axisprobe::harness
