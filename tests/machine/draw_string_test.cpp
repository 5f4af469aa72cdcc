// Draw strings run through Screen::draw_path: pen, colours, the program's strings,
// clipping and the faults.
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "fake_display.h"
#include "machine/faults.h"
#include "machine/screen.h"

namespace axisprobe {
namespace {

using Pixel = std::pair<int, int>;

// Each test gets a fresh screen already in vga16 mode. Tests that need a second screen build their
// own on the same display and must set its mode themselves.
class DrawStringTest : public ::testing::Test {
protected:
    DrawStringTest() { screen.set_mode(Mode::vga16); }

    // Collects each pixel that is not colour 0, from the fixture's own screen only. A pixel drawn
    // in colour 0 therefore counts as unlit.
    std::set<Pixel> lit() const {
        std::set<Pixel> out;
        for (int y = 0; y < Screen::height_px; ++y) {
            for (int x = 0; x < Screen::width_px; ++x) {
                if (screen.pixel(x, y) != 0) {
                    out.insert({x, y});
                }
            }
        }
        return out;
    }

    // The display must stay declared before the screen: members are built in this order, and the
    // screen is constructed from the display.
    testing::FakeDisplay display;
    Screen screen{display};
};

TEST_F(DrawStringTest, MarkerStringSetsExactlyItsPixelsAndLeavesThePen) {
    // From (8, 6), L5 runs to (3, 6), E3 climbs right to (6, 3) and F3 falls right to (9, 6).
    screen.draw_path("C12;BM 8,6;L5;E3;F3");
    std::set<Pixel> want = {{4, 5}, {5, 4}, {6, 3}, {7, 4}, {8, 5}};
    // L5 lights columns 3 to 8 of row 6, and the end of F3 adds column 9.
    for (int x = 3; x <= 9; ++x) {
        want.insert({x, 6});
    }
    EXPECT_EQ(lit(), want);
    for (const auto& [x, y] : want) {
        EXPECT_EQ(screen.pixel(x, y), 12);
    }
    EXPECT_EQ(screen.pen().x, 9);
    EXPECT_EQ(screen.pen().y, 6);
    EXPECT_EQ(screen.pen().colour, 12);
}

TEST_F(DrawStringTest, CommandsBackToBackAndSpaces) {
    // "U1R4" is U 1 then R 4; spaces anywhere, also inside numbers, change nothing.
    screen.draw_path("C9;BM 10,10;U1R4");
    const std::set<Pixel> want = {{10, 10}, {10, 9}, {11, 9}, {12, 9}, {13, 9}, {14, 9}};
    EXPECT_EQ(lit(), want);

    Screen spaced{display};
    spaced.set_mode(Mode::vga16);
    spaced.draw_path("C 9 ; B M 1 0 , 1 0 ;U 1 R4");
    EXPECT_EQ(spaced.pixels(), screen.pixels());
}

TEST_F(DrawStringTest, SpaceBeforeBlindMoveChangesNothing) {
    screen.draw_path("BM 90,168;U6; BM 96,168;L3");
    Screen packed{display};
    packed.set_mode(Mode::vga16);
    packed.draw_path("BM 90,168;U6;BM 96,168;L3");
    EXPECT_EQ(screen.pixels(), packed.pixels());
    // A move of n lights n + 1 pixels, as its starting point is lit too: 7 for U6 and 4 for L3,
    // with none shared.
    EXPECT_EQ(lit().size(), 7u + 4u);
}

TEST_F(DrawStringTest, StringWithoutColourUsesTheLastLinesColour) {
    screen.set_color(14);
    screen.draw_line(30, 95, 158, 95);  // default colour: the text colour, 14
    screen.set_color(11);               // changes the text colour, not the pen
    // This draws a closed box from (30, 82) to (33, 88). The two pixels read below lie on its left
    // side and at its top right corner.
    screen.draw_path("BM 30,88;U6;R3;D6;L3");
    EXPECT_EQ(screen.pixel(30, 85), 14);
    EXPECT_EQ(screen.pixel(33, 82), 14);
    // A line with an explicit colour also sets the colour that later strings start with, so the
    // next string draws in 12.
    screen.draw_line(0, 300, 10, 300, 12);
    screen.draw_path("BM 0,310;R2");
    EXPECT_EQ(screen.pixel(1, 310), 12);
}

TEST_F(DrawStringTest, MovesAndTheirCounts) {
    const struct {
        const char* s;
        int x, y;  // pen afterwards, starting from (100, 100)
        std::size_t pixels;
    } cases[] = {
        {"U", 100, 99, 2},    {"D2", 100, 102, 3},  {"L3", 97, 100, 4},
        {"R4;", 104, 100, 5}, {"E2", 102, 98, 3},   {"F2", 102, 102, 3},
        {"G2", 98, 102, 3},   {"H2", 98, 98, 3},    {"M 110,100", 110, 100, 11},
        {"BU5", 100, 95, 0},  {"U0", 100, 100, 1},  {";;R1;;", 101, 100, 2},
        {"", 100, 100, 0},    {"u2r2", 102, 98, 5},
    };
    // The strings carry no colour of their own, so the counts rely on the pen's initial colour
    // being other than 0. In "u2r2" the corner is shared, which gives 3 + 2 = 5 pixels; U0 still
    // lights the point it stands on.
    for (const auto& c : cases) {
        Screen s{display};
        s.set_mode(Mode::vga16);
        // The blind move puts the pen in place without lighting anything, so the count below
        // belongs to the case's string alone.
        s.draw_path("BM100,100");
        s.draw_path(c.s);
        EXPECT_EQ(s.pen().x, c.x) << c.s;
        EXPECT_EQ(s.pen().y, c.y) << c.s;
        std::size_t count = 0;
        for (const auto p : s.pixels()) {
            count += p != 0;
        }
        EXPECT_EQ(count, c.pixels) << c.s;
    }
}

TEST_F(DrawStringTest, ColourAboveFifteenCountsAsFifteen) {
    screen.draw_path("C99999;BM 5,5;R0");
    EXPECT_EQ(screen.pixel(5, 5), 15);
    // The pen still stands at (5, 5) from the string before, so R0 in colour 0 overwrites the lit
    // pixel there.
    screen.draw_path("C0;R0");
    EXPECT_EQ(screen.pixel(5, 5), 0);
}

// The program's twelve strings land inside the boxes they are meant to draw.
TEST_F(DrawStringTest, ProgramStringsDrawInsideTheirBoxes) {
    const struct {
        const char* s;
        int colour, x1, y1, x2, y2;
    } cases[] = {
        {"C12;BM 8,6;L5;E3;F3", 12, 3, 3, 9, 6},
        {"C11;BM 8,20;L8;E4;F4;L1;U1;L5;U1R4;L1;U1;L2", 11, 0, 16, 8, 20},
        {"C11;BM 8,1;L8;F4;E4;L1;D1;L5;R4;D1;L3;D1;R2", 11, 0, 1, 8, 5},
        {"C12;BM 8,10;U8;F4;G4;U1;R1;U5;D1;R1;D3;U2;R1;D1", 12, 8, 2, 12, 10},
        {"C12;BM 28,10;U8;G4;F4;U1;L1;U5;D1;L1;D2;L1;U1", 12, 24, 2, 28, 10},
        {"C1;BM 30,168;U6;R3;D6;L3", 1, 30, 162, 33, 168},
        {"C1;BM 90,168;U6; BM 96,168;L3;U3;R3;U3;L3;BM 99,168;R3;U6;L3;D3;R3;L3;D3", 1, 90, 162,
         102, 168},
        {"C1;BM 150,168;L3;U3;R3;U3;L3;BM 153,168;R3;U3;L3;U3;R3;BM 159,168;R3;U3;L3;D3;U6;R3", 1,
         147, 162, 162, 168},
    };
    for (const auto& c : cases) {
        Screen s{display};
        s.set_mode(Mode::vga16);
        s.draw_path(c.s);
        // The limits start beyond the screen on the wrong sides, so the first lit pixel replaces
        // all four. A string that lit nothing would leave them as they are and fail the checks,
        // which ask for the exact box.
        int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
        for (int y = 0; y < Screen::height_px; ++y) {
            for (int x = 0; x < Screen::width_px; ++x) {
                if (s.pixel(x, y) != 0) {
                    EXPECT_EQ(s.pixel(x, y), c.colour) << c.s;
                    x1 = std::min(x1, x), y1 = std::min(y1, y);
                    x2 = std::max(x2, x), y2 = std::max(y2, y);
                }
            }
        }
        EXPECT_EQ(x1, c.x1) << c.s;
        EXPECT_EQ(y1, c.y1) << c.s;
        EXPECT_EQ(x2, c.x2) << c.s;
        EXPECT_EQ(y2, c.y2) << c.s;
    }
}

// The two arrow strings fill their triangles solid: row r of the down-pointing one is
// lit from r - 1 to 9 - r, and the up-pointing one mirrors it about row 10.5.
TEST_F(DrawStringTest, ArrowStringsFillTheirTriangles) {
    screen.draw_path("C11;BM 8,20;L8;E4;F4;L1;U1;L5;U1R4;L1;U1;L2");
    screen.draw_path("C11;BM 8,1;L8;F4;E4;L1;D1;L5;R4;D1;L3;D1;R2");
    std::set<Pixel> want;
    // Row 1 runs from 0 to 8 and each row below loses a pixel at both ends, down to (4, 5) alone.
    // The mirror 21 - r takes rows 1 to 5 to rows 20 to 16.
    for (int r = 1; r <= 5; ++r) {
        for (int x = r - 1; x <= 9 - r; ++x) {
            want.insert({x, r});
            want.insert({x, 21 - r});
        }
    }
    EXPECT_EQ(lit(), want);
}

TEST_F(DrawStringTest, LinesLeavingTheScreenAreClipped) {
    screen.draw_path("C10;BM 630,5;R20;BM 5,475;D99999;BM 2,2;H10");
    EXPECT_EQ(screen.pixel(639, 5), 10);
    EXPECT_EQ(screen.pixel(630, 5), 10);
    EXPECT_EQ(screen.pixel(5, 479), 10);
    EXPECT_EQ(screen.pixel(0, 0), 10);
    // Only the parts on the screen count: columns 630 to 639, rows 475 to 479, and the three
    // diagonal pixels from (2, 2) to (0, 0).
    EXPECT_EQ(lit().size(), 10u + 5u + 3u);
    EXPECT_EQ(screen.pen().x, -8);  // the pen itself may stand off the screen
    EXPECT_EQ(screen.pen().y, -8);
    // A line crossing the screen from far outside keeps its slope.
    screen.clear();
    // The blind move ends at (-99999, 0), and E99999 passes from there to (0, -99999) without
    // touching the screen. H99999 then comes from (99999, 99999) to (0, 0) along x = y, so both
    // pixels below are lit only if clipping keeps that diagonal.
    screen.draw_path("BM 0,0;BL 99999;C10;E99999;BM 99999,99999;H99999");
    EXPECT_EQ(screen.pixel(0, 0), 10);
    EXPECT_EQ(screen.pixel(479, 479), 10);
}

TEST_F(DrawStringTest, FaultsDrawNothingAndKeepThePen) {
    screen.draw_path("C3;BM 50,50");
    // Several strings begin with valid commands, such as "BM 1,2;R4;N", so a fault late in a
    // string must also undo or hold back what came before it. "U000001" fails although its value
    // is small: the limit is on the number of digits, and five pass, as R99999 shows below.
    const char* bad[] = {
        "X",     "R1Z",  "C",       "C;R1",        "M 10",    "M 10;20",
        "M ,20", "M10,", "R123456", "BM 1,2;R4;N", "B",       "BR1;B;M1,1",
        "BC3",   "R1.",  "M -1,5",  "R#",          "U000001",
    };
    for (const char* s : bad) {
        EXPECT_THROW(screen.draw_path(s), DisplayFault) << s;
        // The setup string only set a colour and moved blind, so any lit pixel here would come
        // from a faulty string.
        EXPECT_EQ(lit().size(), 0u) << s;
        EXPECT_EQ(screen.pen().x, 50) << s;
        EXPECT_EQ(screen.pen().y, 50) << s;
        EXPECT_EQ(screen.pen().colour, 3) << s;
    }
    EXPECT_NO_THROW(screen.draw_path("R99999"));
}

TEST_F(DrawStringTest, TextModeFaults) {
    screen.set_mode(Mode::text);
    // Even a blind move, which would light nothing, is a fault in text mode.
    EXPECT_THROW(screen.draw_path("BM 1,1"), DisplayFault);
}

}  // namespace
}  // namespace axisprobe
