// The lower-panel restore after the help viewer.
#include <gtest/gtest.h>

#include "monitor/layout.h"
#include "monitor_rig.h"

namespace axisprobe::testing {
namespace {

TEST(LowerLabels, RestoreBlanksRows38To54AndWritesTheLegendAgain) {
    MonitorRig rig;
    // The first pass steps Y from 175 to 386 and the second is quiet, so the jump of 211 is
    // reported on row 50, inside the rows to be blanked.
    rig.pass(255, 128);
    rig.pass(255, 128);  // a Y message on row 50
    rig.pass(200, 140);
    ASSERT_EQ(rig.text(50, 2, 6), "Y AXIS");
    // What a visit to help leaves: a smaller window, text over the panel and on row 56.
    rig.screen.set_color(13);
    for (int row = 40; row <= 55; ++row) {
        rig.screen.locate(row, 1);
        // The text is 49 characters long, two more than the 47 columns the restore blanks, which
        // is why "xt" survives in columns 48 and 49.
        rig.screen.print_text("help text help text help text help text help text", false);
    }
    rig.screen.locate(56, 5);
    rig.screen.print_text("prompt", false);
    rig.screen.locate(35, 22);
    rig.screen.print_text("          ", false);
    rig.screen.set_text_window(40, 55);

    redraw_lower_labels(rig.out);

    EXPECT_EQ(rig.screen.window_top(), 1);
    EXPECT_EQ(rig.screen.window_bottom(), 60);
    struct Line {
        int row;
        const char* text;
        int colour;
    };
    // The arrows are single character codes: 0x18 and 0x19 are up and down, 0x1b and 0x1a left and
    // right.
    const Line legend[] = {
        {38, "    QUIT                F1", 9},
        {40, "    CALIBRATE NULL      F2", 15},
        {42, "    HELP                F3", 10},
        {44, "    SET Y NULL          \x18 \x19", 12},
        {46, "    SET X NULL          \x1b \x1a", 11},
    };
    for (int row = 38; row <= 54; ++row) {
        // Rows without a legend line must be all blanks, row 50 included: the old Y message may
        // not come back.
        std::string want(47, ' ');
        for (const Line& line : legend) {
            if (line.row == row) {
                want.replace(0, std::string(line.text).size(), line.text);
                EXPECT_EQ(rig.screen.cell(row, 5).colour, line.colour) << row;
            }
        }
        EXPECT_EQ(rig.text(row, 1, 47), want) << "row " << row;
    }
    EXPECT_EQ(rig.text(50, 48, 3), "xt ") << "columns from 48 on are not blanked";
    EXPECT_EQ(rig.text(56, 5, 6), "prompt") << "row 56 is left as help left it";
    EXPECT_EQ(rig.text(35, 5, 27), "Sample Rate Hz :           ")
        << "the rate value comes back with the next report";
    // Rows 8, 18 and 28 lie above the overwritten area and still show the state of the last pass,
    // Y 200 and X 140.
    EXPECT_EQ(rig.text(8, 22, 3), "200");
    EXPECT_EQ(rig.text(18, 22, 3), "140");
    EXPECT_EQ(rig.text(28, 6, 18), "Fire Button A : OF");
}

}  // namespace
}  // namespace axisprobe::testing
