// Screen: modes and grids, the text window and cursor, printing with wrapping and
// scrolling, the shadow cells, lines, images and the rendered picture.
#include <string>

#include <gtest/gtest.h>

#include "fake_display.h"
#include "machine/faults.h"
#include "machine/font.h"
#include "machine/screen.h"

namespace axisprobe {
namespace {

using testing::FakeDisplay;

// Columns count from 1 and string places from 0, so column 12 is at substr(11). Cells that were
// not printed add whatever character they hold, so the result is columns() characters long.
std::string row_text(const Screen& s, int row) {
    std::string out;
    for (int c = 1; c <= s.columns(); ++c) {
        out += static_cast<char>(s.cell(row, c).ch);
    }
    return out;
}

// The glyph pixels of one 8 x 8 cell of the 80 x 60 grid match the font.
void expect_glyph(const Screen& s, int row, int column, std::uint8_t ch, int colour) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The high bit of a font row is its leftmost pixel, so 0x80 >> x picks the bit for x.
            // A pixel whose bit is clear must be 0, which makes this check the cell's background
            // as well as its strokes.
            const bool on = font_8x8[ch][static_cast<std::size_t>(y)] & (0x80 >> x);
            EXPECT_EQ(s.pixel((column - 1) * 8 + x, (row - 1) * 8 + y), on ? colour : 0)
                << "cell " << row << "," << column << " pixel " << x << "," << y;
        }
    }
}

// The mode has to come before the grid, because 60 rows are refused in text mode. Tests built on
// this start with two changes already recorded by the display, the mode and then the grid, and
// with 8 x 8 pixel cells.
struct Vga60 : ::testing::Test {
    Vga60() {
        screen.set_mode(Mode::vga16);
        screen.set_width(std::nullopt, 60);
    }
    // Members are built in the order they are declared, and the screen takes the display in its
    // constructor, so the display has to stay first.
    FakeDisplay display;
    Screen screen{display};
};

// The text window starts one row short of the grid in both modes, 1 to 29 of 30 rows and 1 to 24
// of 25, which leaves the last row outside it.
TEST(ScreenModes, Vga16StartsWithItsGridWindowAndColours) {
    FakeDisplay display;
    Screen screen{display};
    screen.set_mode(Mode::vga16);
    EXPECT_EQ(screen.mode(), Mode::vga16);
    EXPECT_EQ(screen.columns(), 80);
    EXPECT_EQ(screen.rows(), 30);
    EXPECT_EQ(screen.window_top(), 1);
    EXPECT_EQ(screen.window_bottom(), 29);
    EXPECT_EQ(screen.text_colour(), 15);
    EXPECT_EQ(screen.pen().colour, 15);
    EXPECT_EQ(display.changes, std::vector<ScreenChange>{ScreenChange::mode});

    // Something is printed first so that the mode change has a cell to clear; without it the check
    // of cell 1,1 below would prove nothing.
    screen.print_text("x", false);
    screen.set_mode(Mode::text);
    EXPECT_EQ(screen.columns(), 80);
    EXPECT_EQ(screen.rows(), 25);
    EXPECT_EQ(screen.window_bottom(), 24);
    EXPECT_FALSE(screen.cell(1, 1).printed);
    EXPECT_EQ(screen.pixel(0, 3), 0);
}

// The display's refusal must reach the screen before it gives up any state. The grid, text and
// cursor are all moved away from their starting values first, so a reset on the way to the fault
// would show.
TEST(ScreenModes, RefusedModeFaultsAndChangesNothing) {
    FakeDisplay display;
    display.refused_mode = Mode::vga16;
    Screen screen{display};
    screen.set_mode(Mode::text);
    screen.set_width(40, 50);
    screen.locate(12, 12);
    screen.print_text("AXISPROBE", false);
    EXPECT_THROW(screen.set_mode(Mode::vga16), DisplayFault);
    EXPECT_EQ(screen.mode(), Mode::text);
    EXPECT_EQ(screen.columns(), 40);
    EXPECT_EQ(row_text(screen, 12).substr(11, 9), "AXISPROBE");
    // Printing began at column 12 and wrote 9 characters, so the cursor stands at 12 + 9 = 21.
    EXPECT_EQ(screen.cursor_column(), 21);
    // The two changes are the text mode and the 40 x 50 grid; the refused mode adds none.
    EXPECT_EQ(display.changes.size(), 2u);
}

// Each mode has its own set of grids, and a count left out is filled in before the pair is judged.
// Where ok is false the wanted grid is the one the mode starts with, since a refused width must
// leave it alone.
TEST(ScreenGrids, TheGridsEachModeHas) {
    const struct {
        Mode mode;
        std::optional<int> columns, rows;
        bool ok;
        int want_columns, want_rows;
    } cases[] = {
        {Mode::text, 40, 50, true, 40, 50},
        {Mode::text, 80, std::nullopt, true, 80, 25},
        {Mode::text, std::nullopt, 50, true, 80, 50},
        {Mode::text, 40, std::nullopt, true, 40, 25},
        {Mode::text, 80, 60, false, 80, 25},
        {Mode::text, 80, 30, false, 80, 25},
        {Mode::vga16, std::nullopt, 60, true, 80, 60},
        {Mode::vga16, 80, 30, true, 80, 30},
        {Mode::vga16, 40, std::nullopt, false, 80, 30},
        {Mode::vga16, std::nullopt, 25, false, 80, 30},
        {Mode::vga16, 80, 50, false, 80, 30},
    };
    // A fresh screen for each case keeps one case's grid from filling in the count another leaves
    // out.
    for (const auto& c : cases) {
        FakeDisplay display;
        Screen screen{display};
        screen.set_mode(c.mode);
        if (c.ok) {
            EXPECT_NO_THROW(screen.set_width(c.columns, c.rows));
        } else {
            EXPECT_THROW(screen.set_width(c.columns, c.rows), DisplayFault);
        }
        EXPECT_EQ(screen.columns(), c.want_columns);
        EXPECT_EQ(screen.rows(), c.want_rows);
    }
}

// The missing count comes from the grid in force, not from the mode's starting grid. Asking for 80
// columns straight after set_mode gives 25 rows, but here it gives the 50 that were set before.
TEST(ScreenGrids, EightyColumnsFromFortyByFiftyKeepsTheRows) {
    FakeDisplay display;
    Screen screen{display};
    screen.set_mode(Mode::text);
    screen.set_width(40, 50);
    screen.set_width(80, std::nullopt);
    EXPECT_EQ(screen.columns(), 80);
    EXPECT_EQ(screen.rows(), 50);
}

// Text mode does have a 40 x 50 grid, so the fault here comes from the display's refusal and not
// from the screen's own table. The printed cell must survive, so nothing may be cleared until the
// display has agreed.
TEST(ScreenGrids, RefusedGridFaultsAndChangesNothing) {
    FakeDisplay display;
    display.refused_grid_mode = Mode::text;
    display.refused_columns = 40;
    display.refused_rows = 50;
    Screen screen{display};
    screen.set_mode(Mode::text);
    screen.print_text("kept", false);
    EXPECT_THROW(screen.set_width(40, 50), DisplayFault);
    EXPECT_EQ(screen.columns(), 80);
    EXPECT_EQ(screen.rows(), 25);
    EXPECT_TRUE(screen.cell(1, 1).printed);
    EXPECT_EQ(display.changes.size(), 1u);
}

TEST_F(Vga60, GridChangeClearsAndResetsWindowAndCursor) {
    EXPECT_EQ(display.changes.back(), ScreenChange::grid);
    screen.set_text_window(5, 10);
    screen.print_text("text", false);
    // Pixel row 479 belongs to text row 60, outside the window of rows 5 to 10, so this shows that
    // the whole picture is cleared and not just the window.
    screen.draw_line(0, 479, 639, 479, 3);
    screen.set_width(80, 60);  // the same grid again still clears
    EXPECT_EQ(screen.window_top(), 1);
    EXPECT_EQ(screen.window_bottom(), 59);
    EXPECT_EQ(screen.cursor_row(), 1);
    EXPECT_EQ(screen.cursor_column(), 1);
    // Setting the window moved the cursor to its top row, so the text had gone to row 5.
    EXPECT_FALSE(screen.cell(5, 1).printed);
    EXPECT_EQ(screen.pixel(100, 479), 0);
    EXPECT_EQ(screen.text_colour(), 15);
}

TEST_F(Vga60, TextWindowAndLocate) {
    // The three refused windows break one rule each: the top is at least 1, the top is not below
    // the bottom, and the bottom is at most the 60 rows of the grid.
    EXPECT_THROW(screen.set_text_window(0, 10), DisplayFault);
    EXPECT_THROW(screen.set_text_window(11, 10), DisplayFault);
    EXPECT_THROW(screen.set_text_window(1, 61), DisplayFault);
    screen.set_text_window(20, 40);
    EXPECT_EQ(screen.cursor_row(), 20);
    EXPECT_EQ(screen.cursor_column(), 1);

    // A place away from the window's corner, so that the faulting calls below have a position they
    // could visibly spoil.
    screen.locate(25, 7);
    EXPECT_THROW(screen.locate(19, 1), DisplayFault);  // above the window
    EXPECT_THROW(screen.locate(41, 1), DisplayFault);  // below it
    EXPECT_THROW(screen.locate(25, 0), DisplayFault);
    EXPECT_THROW(screen.locate(25, 81), DisplayFault);
    // Leaving out the row does not skip the check of the column.
    EXPECT_THROW(screen.locate(std::nullopt, 81), DisplayFault);
    EXPECT_EQ(screen.cursor_row(), 25);  // a faulting locate moves nothing
    EXPECT_EQ(screen.cursor_column(), 7);
    screen.locate(60, 80);  // the screen's last row is always allowed
    EXPECT_EQ(screen.cursor_row(), 60);
    // The column left out stays at 80 from the call before, just as the next call keeps row 30.
    screen.locate(30, std::nullopt);
    EXPECT_EQ(screen.cursor_column(), 80);
    screen.locate(std::nullopt, 3);
    EXPECT_EQ(screen.cursor_row(), 30);

    // Clearing sends the cursor to the top of the window, row 20 here, and not to row 1, so the
    // window itself outlives a clear.
    screen.clear();
    EXPECT_EQ(screen.cursor_row(), 20);
    EXPECT_EQ(screen.cursor_column(), 1);
}

TEST_F(Vga60, PrintedCharactersReplaceTheirWholeCell) {
    screen.draw_line(0, 0, 639, 479, 4);  // something under the text
    // This line crosses columns 1 to 4 at pixel row 3. The glyph checks want 0 wherever the font
    // has no bit, so any of it left showing in the three printed cells would fail.
    screen.draw_line(0, 3, 639, 3, 4);
    screen.locate(1, 1);
    screen.set_color(11);
    // Code 24 is a control code in ASCII, but here it is printed as a glyph and takes up a cell
    // like any other character.
    screen.print_text("A\x18 ", false);
    expect_glyph(screen, 1, 1, 'A', 11);
    expect_glyph(screen, 1, 2, 24, 11);
    expect_glyph(screen, 1, 3, ' ', 11);  // a space erases
    EXPECT_EQ(screen.pixel(24, 3), 4);    // column 4 untouched
    const Cell& cell = screen.cell(1, 2);
    EXPECT_EQ(cell.ch, 24);
    EXPECT_EQ(cell.colour, 11);
    EXPECT_TRUE(cell.printed);
    EXPECT_FALSE(screen.cell(1, 4).printed);
    EXPECT_EQ(screen.cursor_column(), 4);
}

// With 30 rows a cell is 480 / 30 = 16 pixels high, so each of the 8 font rows is drawn twice,
// hence y / 2. Row 2, column 3 starts at pixel (3 - 1) * 8 = 16 across and (2 - 1) * 16 = 16 down.
TEST(ScreenText, ThirtyRowGridHasSixteenPixelCells) {
    FakeDisplay display;
    Screen screen{display};
    screen.set_mode(Mode::vga16);
    screen.locate(2, 3);
    screen.print_text("H", false);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool on = font_8x8['H'][static_cast<std::size_t>(y / 2)] & (0x80 >> x);
            EXPECT_EQ(screen.pixel(16 + x, 16 + y), on ? 15 : 0) << x << "," << y;
        }
    }
}

TEST_F(Vga60, WrappingAndEndingLines) {
    screen.locate(3, 78);
    // Columns 78 to 80 take "abc"; the wrap happens when "d" arrives, and "de" goes to row 4.
    screen.print_text("abcde", false);
    EXPECT_EQ(row_text(screen, 3).substr(77), "abc");
    EXPECT_EQ(row_text(screen, 4).substr(0, 2), "de");
    EXPECT_EQ(screen.cursor_row(), 4);
    EXPECT_EQ(screen.cursor_column(), 3);
    expect_glyph(screen, 4, 1, 'd', 15);

    // A line that fills the last column and is ended moves down one row, not two.
    screen.locate(6, 1);
    screen.print_text(std::string(80, '-'), false);
    EXPECT_EQ(screen.cursor_row(), 6);
    // Column 81 means the row is full and the wrap is still owed. Ending the line uses up that
    // wrap, which is why the cursor goes to row 7 and not row 8.
    EXPECT_EQ(screen.cursor_column(), 81);
    screen.print_text("", true);
    EXPECT_EQ(screen.cursor_row(), 7);
    EXPECT_EQ(screen.cursor_column(), 1);

    screen.print_text("line", true);
    EXPECT_EQ(screen.cursor_row(), 8);
    EXPECT_EQ(screen.cursor_column(), 1);
}

TEST_F(Vga60, EndingTheWindowsBottomRowScrollsTheWindowOnly) {
    screen.set_text_window(9, 13);  // mark rows 9 to 13 first
    // Rows 9 to 13 get the digits 9, 0, 1, 2, 3 in colours 1 to 5, so a row can be told by both
    // after it moves. Row 11, for one, holds '1' in colour 3.
    for (int r = 9; r <= 13; ++r) {
        screen.locate(r, 1);
        screen.set_color(r - 8);
        screen.print_text(std::string(1, static_cast<char>('0' + r % 10)), false);
    }
    // The narrower window is set after the marking, because locate would refuse row 9 with it in
    // place.
    screen.set_text_window(10, 12);
    screen.locate(12, 5);
    screen.print_text("x", true);  // bottom row: rows 10..12 scroll up one
    EXPECT_EQ(screen.cursor_row(), 12);
    EXPECT_EQ(screen.cursor_column(), 1);
    EXPECT_EQ(screen.cell(9, 1).ch, '9');   // above the window: stays
    EXPECT_EQ(screen.cell(10, 1).ch, '1');  // was row 11
    EXPECT_EQ(screen.cell(10, 1).colour, 3);
    EXPECT_EQ(screen.cell(11, 1).ch, '2');
    EXPECT_EQ(screen.cell(11, 5).ch, 'x');
    EXPECT_FALSE(screen.cell(12, 1).printed);  // new bottom row blank
    EXPECT_EQ(screen.cell(13, 1).ch, '3');     // below the window: stays
    expect_glyph(screen, 10, 1, '1', 3);       // the pixels moved with the cells
    // The "x" has colour 5 because that was the last one set, for row 13.
    expect_glyph(screen, 11, 5, 'x', 5);
    expect_glyph(screen, 12, 1, ' ', 0);
    expect_glyph(screen, 13, 1, '3', 5);

    // Wrapping past the bottom row's last column scrolls the same way.
    screen.locate(12, 80);
    // The "y" fills column 80 of row 12 and the "z" needs a new row, so the window scrolls: "y"
    // ends on row 11 and "z" starts row 12.
    screen.print_text("yz", false);
    EXPECT_EQ(screen.cell(11, 80).ch, 'y');
    EXPECT_EQ(screen.cell(12, 1).ch, 'z');
}

// The last row may be written although outside the window; ending a line there keeps
// the cursor on it, at column 1, and scrolls nothing.
TEST_F(Vga60, EndingALineOnTheLastRowOutsideTheWindow) {
    // Row 59 is the bottom of the starting window, so this text would move up if writing on row 60
    // scrolled it. The line is left unended, as ending it would scroll the window by itself.
    screen.locate(59, 1);
    screen.print_text("bottom of window", false);
    screen.locate(60, 70);
    screen.print_text("last row", true);
    EXPECT_EQ(screen.cursor_row(), 60);
    EXPECT_EQ(screen.cursor_column(), 1);
    EXPECT_EQ(row_text(screen, 59).substr(0, 6), "bottom");
    EXPECT_EQ(row_text(screen, 60).substr(69, 8), "last row");
    screen.locate(60, 80);
    screen.print_text("ab", false);  // wraps onto column 1 of the same row
    EXPECT_EQ(screen.cell(60, 1).ch, 'b');
    EXPECT_EQ(row_text(screen, 59).substr(0, 6), "bottom");
}

TEST_F(Vga60, NumbersPrintThroughTheirFormats) {
    screen.locate(8, 22);
    screen.print_using("###", 7, false);
    screen.print_number(-12, true);
    // "###" pads 7 to three places, and the number -12 is followed by a space, so the two calls
    // fill the seven columns 22 to 28.
    EXPECT_EQ(row_text(screen, 8).substr(21, 7), "  7-12 ");
    EXPECT_EQ(screen.cursor_row(), 9);
    EXPECT_THROW(screen.print_using("", 1, false), DisplayFault);
}

TEST_F(Vga60, SetColourRange) {
    EXPECT_THROW(screen.set_color(16), DisplayFault);
    EXPECT_THROW(screen.set_color(-1), DisplayFault);
    screen.set_color(0);
    EXPECT_EQ(screen.text_colour(), 0);
}

// Ends may lie off the screen: the part outside is dropped without a fault, and the pen still goes
// to the end asked for, even -1,-1. Halfway steps round up in the case from 0,0 to 4,2, where x =
// 1 gives y = 0.5 and pixel 1, and x = 3 gives 1.5 and pixel 2.
TEST_F(Vga60, LinesIncludeBothEndsAndSetThePen) {
    const struct {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    } cases[] = {
        {5, 5, 8, 5, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}},
        {8, 7, 8, 5, {{8, 5}, {8, 6}, {8, 7}}},
        {3, 3, 1, 5, {{3, 3}, {2, 4}, {1, 5}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {9, 9, 9, 9, {{9, 9}}},
        {-3, 1, 1, 1, {{0, 1}, {1, 1}}},
        {-5, -5, -1, -1, {}},
    };
    for (const auto& c : cases) {
        screen.clear();
        screen.draw_line(c.x1, c.y1, c.x2, c.y2, 6);
        int count = 0;
        // Counting the lit pixels of the whole screen catches extra ones, which checking the
        // listed pixels alone would miss.
        for (const auto p : screen.pixels()) {
            count += p != 0;
        }
        EXPECT_EQ(count, static_cast<int>(c.pixels.size())) << c.x1 << "," << c.y1;
        for (const auto& [x, y] : c.pixels) {
            EXPECT_EQ(screen.pixel(x, y), 6) << x << "," << y;
        }
        EXPECT_EQ(screen.pen().x, c.x2);
        EXPECT_EQ(screen.pen().y, c.y2);
        EXPECT_EQ(screen.pen().colour, 6);
    }
    // A line drawn without a colour takes the one from set_color, 13, and not the 6 of the line
    // before it.
    screen.set_color(13);
    screen.draw_line(0, 0, 639, 0);
    EXPECT_EQ(screen.pixel(639, 0), 13);
    EXPECT_EQ(screen.pen().colour, 13);
    EXPECT_THROW(screen.draw_line(0, 0, 1, 1, 16), DisplayFault);
    screen.set_mode(Mode::text);
    EXPECT_THROW(screen.draw_line(0, 0, 1, 1, 2), DisplayFault);
}

TEST_F(Vga60, CaptureHoldsEveryPixel) {
    screen.draw_line(12, 10, 27, 10, 15);
    screen.draw_line(20, 2, 20, 17, 15);
    // Both corners belong to the image, so its width is 27 - 12 + 1 = 16. The lines at x = 20 and
    // y = 10 become column 20 - 12 = 8 and row 10 - 2 = 8.
    const Image pointer = screen.capture(12, 2, 27, 17);
    ASSERT_EQ(pointer.width, 16);
    ASSERT_EQ(pointer.height, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(pointer.at(x, y), (x == 8 || y == 8) ? 15 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.capture(639, 479, 639, 479).pixels.size(), 1u);
    EXPECT_THROW(screen.capture(630, 0, 640, 5), DisplayFault);
    EXPECT_THROW(screen.capture(-1, 0, 5, 5), DisplayFault);
    EXPECT_THROW(screen.capture(0, 470, 5, 480), DisplayFault);
    screen.set_mode(Mode::text);
    EXPECT_THROW(screen.capture(0, 0, 1, 1), DisplayFault);
}

// Putting an image twice at one place restores the screen exactly, also over lines and
// text and at the far places the monitor uses.
TEST_F(Vga60, PuttingAnImageTwiceRestoresTheScreen) {
    screen.draw_path("C12;BM 8,6;L5;E3;F3");
    const Image marker = screen.capture(0, 0, 10, 10);
    // The screen is cleared after each capture so that the next image holds nothing but its own
    // lines.
    screen.clear();
    screen.draw_path("C11;BM 8,20;L8;E4;F4;L1;U1;L5;U1R4;L1;U1;L2");
    screen.draw_path("C11;BM 8,1;L8;F4;E4;L1;D1;L5;R4;D1;L3;D1;R2");
    const Image arrows = screen.capture(0, 0, 30, 20);
    screen.clear();
    screen.draw_line(12, 10, 27, 10, 15);
    screen.draw_line(20, 2, 20, 17, 15);
    const Image pointer = screen.capture(12, 2, 27, 17);
    screen.clear();

    // A busy background: axes, ticks and text.
    screen.draw_line(420, 10, 420, 390, 14);
    screen.draw_line(237, 200, 607, 200, 14);
    for (int x = 240; x <= 600; x += 6) {
        screen.draw_line(x, 198, x, 202, 14);
    }
    screen.locate(35, 5);
    screen.set_color(14);
    screen.print_text("Sample Rate Hz :", false);
    screen.locate(25, 52);
    // Twenty-nine solid blocks from column 52 reach column 80 exactly, covering pixels 408 to 639
    // of rows 192 to 199, where several of the images below are put.
    screen.print_text(std::string(29, '\xdb'), false);
    const std::vector<std::uint8_t> before = screen.pixels();

    const struct {
        const Image* image;
        int x, y;
    } puts[] = {
        {&pointer, 412, 192}, {&pointer, 594, 434}, {&arrows, 600, 190}, {&arrows, 416, 190},
        {&marker, 30, 270},   {&marker, 629, 469},  {&pointer, 0, 0},    {&arrows, 410, 190},
    };
    for (const auto& p : puts) {
        screen.put_xor(p.x, p.y, *p.image);
        // Without this check a put_xor that did nothing would pass the comparison after the second
        // call.
        EXPECT_NE(screen.pixels(), before) << p.x << "," << p.y;
        screen.put_xor(p.x, p.y, *p.image);
        EXPECT_EQ(screen.pixels(), before) << p.x << "," << p.y;
    }
    // Several images standing at once come off in any order.
    for (const auto& p : puts) {
        screen.put_xor(p.x, p.y, *p.image);
    }
    // The images come off as 7, 5, 3, 1 and then 0, 2, 4, 6. Images 0, 3 and 7 overlap near the
    // axis crossing, so this works only because XOR gives the same result in any order.
    for (int i = 7; i >= 0; i -= 2) {
        screen.put_xor(puts[i].x, puts[i].y, *puts[i].image);
    }
    for (int i = 0; i < 8; i += 2) {
        screen.put_xor(puts[i].x, puts[i].y, *puts[i].image);
    }
    EXPECT_EQ(screen.pixels(), before);
    // XOR, not paint: the pointer's cross over a colour-14 axis pixel gives 15 ^ 14, and
    // its colour-0 pixels leave the block characters under them as they were.
    screen.put_xor(412, 192, pointer);
    // The crossing at 420,200 is the pointer's pixel 8,8, one of its lit ones.
    EXPECT_EQ(screen.pixel(420, 200), 15 ^ 14);
    EXPECT_EQ(screen.pixel(412, 192), 14);
}

TEST_F(Vga60, ImagesOffTheScreenFaultAndChangeNothing) {
    screen.draw_line(12, 10, 27, 10, 15);
    const Image image = screen.capture(0, 0, 30, 20);
    const std::vector<std::uint8_t> before = screen.pixels();
    // The image is 31 x 21, so the last place that fits is 640 - 31 = 609 across and 480 - 21 =
    // 459 down, and the first two places are one too far. With x = 2147483647, adding the width
    // would overflow an int, so the range check must not rest on that sum.
    const std::pair<int, int> bad[] = {{610, 0}, {0, 460}, {-1, 0}, {0, -1}, {2147483647, 0}};
    for (const auto& [x, y] : bad) {
        EXPECT_THROW(screen.put_xor(x, y, image), DisplayFault) << x << "," << y;
        EXPECT_EQ(screen.pixels(), before);
    }
    EXPECT_NO_THROW(screen.put_xor(609, 459, image));
    Image broken = image;
    // An image with fewer pixels than width times height, here 650 for 651, has to fault, as
    // drawing it would read past the end of its pixels.
    broken.pixels.pop_back();
    EXPECT_THROW(screen.put_xor(0, 0, broken), DisplayFault);
    screen.set_mode(Mode::text);
    EXPECT_THROW(screen.put_xor(0, 0, image), DisplayFault);
}

TEST(ScreenText, TextModeKeepsCellsAndRendersThemWithTheFont) {
    FakeDisplay display;
    Screen screen{display};
    screen.set_mode(Mode::text);
    screen.set_width(40, 50);
    screen.locate(2, 3);
    screen.set_color(12);
    screen.print_text("Hi", true);
    EXPECT_EQ(screen.cursor_row(), 3);
    EXPECT_EQ(screen.pixel(16, 8), 0);  // text modes draw no pixels of their own

    std::vector<std::uint8_t> picture;
    int width = 0;
    int height = 0;
    // The picture is 40 * 8 = 320 by 50 * 8 = 400, so the cell at row 2, column 3 starts at pixel
    // 16,8.
    screen.render(picture, width, height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 400);
    int lit = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t ch = x < 8 ? 'H' : 'i';
            const bool on = font_8x8[ch][static_cast<std::size_t>(y)] & (0x80 >> (x % 8));
            EXPECT_EQ(picture[static_cast<std::size_t>((8 + y) * width + 16 + x)], on ? 12 : 0);
        }
    }
    for (const auto p : picture) {
        lit += p != 0;
    }
    int font_bits = 0;
    for (const std::uint8_t ch : {std::uint8_t{'H'}, std::uint8_t{'i'}}) {
        for (const auto row : font_8x8[ch]) {
            font_bits += __builtin_popcount(row);
        }
    }
    // The lit pixels of the whole picture equal the font bits of the two letters, so no other
    // cell, and no cursor, is drawn into it.
    EXPECT_EQ(lit, font_bits);

    // vga16 renders its own pixels.
    screen.set_mode(Mode::vga16);
    screen.draw_line(0, 0, 3, 0, 9);
    // The same vector and sizes are passed again, so render has to replace the 320 x 400 picture
    // completely.
    screen.render(picture, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(picture, screen.pixels());
}

TEST(ScreenText, ChangeCountGrowsWithEveryVisibleChange) {
    FakeDisplay display;
    Screen screen{display};
    screen.set_mode(Mode::vga16);
    Image image = screen.capture(0, 0, 1, 1);
    std::uint64_t last = screen.change_count();
    // Each call also moves the mark forward, so a check covers just the step before it and an
    // earlier change cannot make a later one pass.
    const auto grew = [&] {
        const bool g = screen.change_count() > last;
        last = screen.change_count();
        return g;
    };
    screen.print_text("a", false);
    EXPECT_TRUE(grew());
    screen.draw_line(0, 0, 5, 5);
    EXPECT_TRUE(grew());
    screen.draw_path("R3");
    EXPECT_TRUE(grew());
    // The image was captured from an empty screen and holds only colour 0, so the count goes up
    // for the call even though no pixel differs.
    screen.put_xor(0, 0, image);
    EXPECT_TRUE(grew());
    screen.clear();
    EXPECT_TRUE(grew());
    screen.set_width(80, 60);
    EXPECT_TRUE(grew());
}

// Codes 0 and 255 map to a space and a no-break space. The two glyph checks back up other tests
// here: a full block lights its whole cell, and a space lights nothing and so erases.
TEST(ScreenText, CodePageTable) {
    EXPECT_EQ(cp437_to_unicode[24], U'↑');
    EXPECT_EQ(cp437_to_unicode[25], U'↓');
    EXPECT_EQ(cp437_to_unicode[26], U'→');
    EXPECT_EQ(cp437_to_unicode[27], U'←');
    EXPECT_EQ(cp437_to_unicode[0], U' ');
    EXPECT_EQ(cp437_to_unicode['A'], U'A');
    EXPECT_EQ(cp437_to_unicode[219], U'█');
    EXPECT_EQ(cp437_to_unicode[255], U'\u00a0');
    for (const auto row : font_8x8[219]) {
        EXPECT_EQ(row, 0xff);
    }
    for (const auto row : font_8x8[' ']) {
        EXPECT_EQ(row, 0);
    }
}

}  // namespace
}  // namespace axisprobe
