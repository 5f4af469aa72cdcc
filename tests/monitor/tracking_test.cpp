// Pointer tracking: the count-to-position mapping, the read-outs, the XOR pairing of the
// moving pictures, and the fire-button indicators.
#include <gtest/gtest.h>

#include <random>

#include "monitor/layout.h"
#include "monitor/nulls.h"
#include "monitor_rig.h"

namespace axisprobe::testing {
namespace {

TEST(PointerMapping, CountsToPositionsWithDefaultNulls) {
    struct Case {
        std::int16_t count;
        std::int16_t y_pos;
        std::int16_t x_pos;
    };
    // 1.5 per count plus 4 (Y) or 228 (X); odd counts meet a half and round to even.
    const Case cases[] = {
        {0, 10, 228},                      // Y 4 before the clamp
        {1, 10, 230},                      // Y 5.5 rounds to 6, clamped
        {4, 10, 234},                      // Y exactly 10
        {5, 12, 236},                      // Y 11.5 rounds to 12
        {7, 14, 238},                      // Y 14.5 rounds to 14
        {128, 196, 420},                   // the centre
        {247, 374, 598},                   // X 598.5 rounds to 598
        {248, 376, 600}, {249, 378, 600},  // X 601.5 before the clamp
        {255, 386, 600},                   // X 610.5 before the clamp
    };
    MonitorRig rig;
    ASSERT_EQ(rig.state.y_offset, 4);
    ASSERT_EQ(rig.state.x_offset, 228);
    for (const Case& c : cases) {
        EXPECT_EQ(y_position(c.count, rig.state.y_offset), c.y_pos) << "count " << c.count;
        EXPECT_EQ(x_position(c.count, rig.state.x_offset), c.x_pos) << "count " << c.count;
    }
    // The clamps hold for every null the calibration can give.
    EXPECT_EQ(y_position(255, offset_for(y_axis, 256)), 440);
    EXPECT_EQ(x_position(0, offset_for(x_axis, 2)), 10 + 29);  // 3 + 36 = 39
    EXPECT_EQ(x_position(0, -100), 10);
}

TEST(PointerTracking, ReadoutsShowRawCountsAndFreezeAtAClamp) {
    MonitorRig rig;
    rig.pass(5, 247);
    EXPECT_EQ(rig.text(8, 22, 3), "  5");
    EXPECT_EQ(rig.text(18, 22, 3), "247");
    rig.pass(4, 248);  // both still move: y 12 -> 10, x 598 -> 600
    EXPECT_EQ(rig.text(8, 22, 3), "  4");
    EXPECT_EQ(rig.text(18, 22, 3), "248");
    for (const std::int16_t c : {std::int16_t{0}, std::int16_t{2}, std::int16_t{3}}) {
        rig.pass(c, static_cast<std::int16_t>(252 + c));  // both clamped
        EXPECT_EQ(rig.text(8, 22, 3), "  4");
        EXPECT_EQ(rig.text(18, 22, 3), "248");
    }
    EXPECT_EQ(rig.state.y_count, 3);
    EXPECT_EQ(rig.state.x_count, 255);
    EXPECT_EQ(rig.screen.cell(8, 22).colour, 12);
    EXPECT_EQ(rig.screen.cell(18, 22).colour, 11);
}

TEST(PointerTracking, TheFirstPassAfterTheStartShowsBothCountsAndMovesNothingElse) {
    MonitorRig rig;
    // Both counts map to the start place (175, 420): no picture moves, but both
    // read-outs are printed, Y first; the next pass at the same place prints neither.
    Screen expected = rig.screen;
    expected.set_color(12);
    expected.locate(8, 22);
    expected.print_text("114", true);
    expected.set_color(11);
    expected.locate(18, 22);
    expected.print_text("128", true);
    expected.set_color(1);
    for (const int row : {28, 30}) {
        expected.locate(row, 22);
        expected.print_text("OFF", true);
    }
    rig.pass(114, 128);
    EXPECT_EQ(rig.text(8, 22, 3), "114");
    EXPECT_EQ(rig.text(18, 22, 3), "128");
    EXPECT_EQ(rig.screen.cell(8, 22).colour, 12);
    EXPECT_EQ(rig.screen.cell(18, 22).colour, 11);
    EXPECT_TRUE(rig.screen.pixels() == expected.pixels());
    EXPECT_EQ(rig.state.prev_y, 175);
    EXPECT_EQ(rig.state.prev_x, 420);

    rig.screen.locate(8, 22);
    rig.screen.print_text("   ", true);
    rig.screen.locate(18, 22);
    rig.screen.print_text("   ", true);
    rig.pass(114, 128);
    EXPECT_EQ(rig.text(8, 22, 3), "   ") << "only the first pass shows an unmoved count";
    EXPECT_EQ(rig.text(18, 22, 3), "   ");

    start_monitor(rig.monitor);  // as after a calibration
    rig.pass(114, 128);
    EXPECT_EQ(rig.text(8, 22, 3), "114");
    EXPECT_EQ(rig.text(18, 22, 3), "128");
}

TEST(PointerTracking, OneAxisMovingLeavesTheOtherAxisAlone) {
    MonitorRig rig;
    rig.pass(128, 128);  // y 175 -> 196; x stays at its start value 420
    EXPECT_EQ(rig.text(8, 22, 3), "128");
    EXPECT_EQ(rig.text(18, 22, 3), "128") << "the first pass shows both counts";
    // Expected: exactly the pointer's move, the X arrows' move and the X read-out.
    Screen expected = rig.screen;
    expected.put_xor(414, 190, rig.sprites.pointer);
    expected.put_xor(432, 190, rig.sprites.pointer);
    expected.put_xor(420, 190, rig.sprites.x_arrows);
    expected.put_xor(438, 190, rig.sprites.x_arrows);
    expected.set_color(11);
    expected.locate(18, 22);
    expected.print_text("140", true);
    rig.pass(128, 140);  // x only: 420 -> 438
    EXPECT_EQ(rig.text(18, 22, 3), "140");
    EXPECT_EQ(rig.text(8, 22, 3), "128");
    EXPECT_TRUE(rig.screen.pixels() == expected.pixels());
    EXPECT_EQ(rig.state.prev_y, 196);
    EXPECT_EQ(rig.state.prev_x, 438);
}

// After any run in which nothing was printed under a moving picture, erasing the
// pointer, the arrows and the markers at their recorded places leaves the static screen
// plus the read-outs that were printed.
TEST(PointerTracking, ErasingAtTheRecordedPlacesLeavesTheStaticScreen) {
    MonitorRig rig;
    rig.devices.clock = {0.0F};
    std::mt19937 random(7);
    // X from 30 keeps the pointer (top-left x >= 267) clear of every read-out and of
    // the jump messages (columns 2 to 32, x up to 263).
    std::uniform_int_distribution<int> x_counts(30, 255);
    std::uniform_int_distribution<int> y_counts(0, 255);
    std::uniform_int_distribution<int> hold(0, 3);
    for (int i = 0; i < 2000; ++i) {
        if (hold(random) == 0) {
            rig.devices.counts = {static_cast<std::int16_t>(x_counts(random)),
                                  static_cast<std::int16_t>(y_counts(random))};
        }
        monitor_pass(rig.monitor);
        if (i % 97 == 0) {
            adjust_null(rig.monitor, i % 2 == 0 ? keys::down : keys::up);
        }
    }
    const MonitorState& s = rig.state;
    ASSERT_GE(s.prev_x, 264) << "the pointer must have stayed clear of the text";
    rig.screen.put_xor(s.prev_x - 6, s.prev_y - 6, rig.sprites.pointer);
    rig.screen.put_xor(410, s.prev_y, rig.sprites.y_arrows);
    rig.screen.put_xor(s.prev_x, 190, rig.sprites.x_arrows);
    rig.screen.put_xor(s.x_marker_left, 175, rig.sprites.x_marker);
    rig.screen.put_xor(s.y_marker_left, 95, rig.sprites.y_marker);

    // The reference: a fresh static screen with every cell printed as the run left it.
    scripted::HeadlessDisplay display;
    Screen reference(display);
    reference.set_mode(Mode::vga16);
    reference.set_width(std::nullopt, 60);
    draw_plot_axes(reference);
    draw_monitor_labels(reference);
    reference.set_text_window(1, 60);
    for (int row = 1; row <= 60; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const Cell& cell = rig.screen.cell(row, column);
            if (cell.printed) {
                reference.set_color(cell.colour);
                reference.locate(row, column);
                const char ch = static_cast<char>(cell.ch);
                reference.print_text(std::string_view(&ch, 1), false);
            }
        }
    }
    EXPECT_TRUE(rig.screen.pixels() == reference.pixels());
}

TEST(FireButtons, HeldOrLatchedReadsOnAndTheLatchIsAskedFirst) {
    struct Case {
        std::int16_t latched;
        std::int16_t down;
        const char* shown;
        int colour;
        int down_queries;  // button_down is asked only when the latch said 0
    };
    const Case cases[] = {
        {0, 0, "OFF", 1, 1},
        {1, 0, "ON ", 9, 0},  // a tap that a tick saw between two passes
        {0, 1, "ON ", 9, 1},  // held, but no tick since the last pass
        {1, 1, "ON ", 9, 0},
    };
    for (const Case& c : cases) {
        MonitorRig rig;
        rig.devices.latched = {c.latched, 0};
        rig.devices.down = {c.down, 0};
        show_fire_buttons(rig.screen, rig.devices);
        EXPECT_EQ(rig.text(28, 22, 3), c.shown);
        EXPECT_EQ(rig.screen.cell(28, 22).colour, c.colour);
        EXPECT_EQ(rig.text(30, 22, 3), "OFF");
        EXPECT_EQ(rig.devices.down_queries, c.down_queries + 1);
        EXPECT_EQ(rig.devices.latched[0], 0) << "the latch is cleared on every pass";
    }
}

TEST(FireButtons, AHeldButtonReadsOnOnEveryPass) {
    MonitorRig rig;
    rig.devices.down = {0, 1};
    for (int i = 0; i < 12; ++i) {
        rig.devices.latched[1] = i % 3 == 0 ? 1 : 0;  // a clock tick every third pass
        rig.pass(128, 128);
        EXPECT_EQ(rig.text(30, 22, 3), "ON ") << "pass " << i;
        EXPECT_EQ(rig.text(28, 22, 3), "OFF");
    }
}

}  // namespace
}  // namespace axisprobe::testing
