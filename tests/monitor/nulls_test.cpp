// Null offsets and markers: the formulas, the cursor keys with their own bounds, the
// markers and read-outs, and the pointer following the new offset.
#include <gtest/gtest.h>

#include "monitor/nulls.h"
#include "monitor_rig.h"

namespace axisprobe::testing {
namespace {

TEST(NullFormulas, MarkersAndOffsets) {
    struct Case {
        std::int16_t null_value;
        std::int16_t marker;
        std::int16_t y_offset;
        std::int16_t x_offset;
    };
    const Case cases[] = {
        {128, 89, 4, 228},    {10, 30, -173, 51},
        {245, 148, 180, 404},  // 147.5 and 367.5 both round to even
        {243, 146, 176, 400},  // 146.5 to 146; 364.5 to 364
        {2, 26, -185, 39},    {256, 153, 196, 420},
        {127, 88, 2, 226},  // 88.5 to 88; 190.5 to 190
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marker_left(c.null_value), c.marker) << c.null_value;
        EXPECT_EQ(offset_for(y_axis, c.null_value), c.y_offset) << c.null_value;
        EXPECT_EQ(offset_for(x_axis, c.null_value), c.x_offset) << c.null_value;
    }
    // A null of 256 - c centres the pointer at count c.
    EXPECT_EQ(x_position(156, offset_for(x_axis, 100)), 420);
}

// Presses a key n times and returns the value it leaves.
std::int16_t press(MonitorRig& rig, KeyString key, int times) {
    for (int i = 0; i < times; ++i) {
        adjust_null(rig.monitor, key);
    }
    return key == keys::up || key == keys::down ? rig.program.nulls.y_null
                                                : rig.program.nulls.x_null;
}

TEST(NullAdjustment, StepsOfTwoWithinTenTo245) {
    MonitorRig rig;
    EXPECT_EQ(press(rig, keys::up, 58), 12);
    EXPECT_EQ(press(rig, keys::up, 1), 10);
    EXPECT_EQ(press(rig, keys::up, 3), 10);
    EXPECT_EQ(rig.state.y_marker_left, 30);

    MonitorRig down;
    EXPECT_EQ(press(down, keys::down, 58), 244);
    EXPECT_EQ(press(down, keys::down, 1), 245);
    EXPECT_EQ(down.state.y_marker_left, 148);
    EXPECT_EQ(press(down, keys::up, 1), 243);
    EXPECT_EQ(down.state.y_marker_left, 146);
    EXPECT_EQ(down.state.y_offset, 176);

    MonitorRig x;
    EXPECT_EQ(press(x, keys::left, 59), 10);
    EXPECT_EQ(x.state.x_offset, 51);
    EXPECT_EQ(press(x, keys::right, 118), 245);
    EXPECT_EQ(x.state.x_marker_left, 148);
    EXPECT_EQ(x.program.nulls.y_null, 128) << "left and right leave Y alone";
}

TEST(NullAdjustment, EachKeyEnforcesOnlyItsOwnBound) {
    struct Case {
        std::int16_t start;  // a calibration result outside 10 to 245
        KeyString key;
        std::int16_t after;
    };
    const Case cases[] = {
        {256, keys::down, 245}, {256, keys::up, 254}, {256, keys::right, 245},
        {256, keys::left, 254}, {4, keys::up, 10},    {4, keys::down, 6},
        {2, keys::left, 10},    {2, keys::right, 4},
    };
    for (const Case& c : cases) {
        MonitorRig rig(NullSettings{c.start, c.start});
        EXPECT_EQ(press(rig, c.key, 1), c.after) << c.start;
    }
}

TEST(NullAdjustment, MarkerAndReadoutFollowTheValue) {
    MonitorRig rig;
    const Image& marker = rig.sprites.y_marker;
    // The Y marker's tip, 6 right of and 3 below its top-left, points up at the Y bar.
    EXPECT_EQ(rig.screen.pixel(89 + 6, 95 + 3), 11);
    press(rig, keys::down, 59);  // 245: marker at 148
    EXPECT_EQ(rig.screen.pixel(95, 98), 0) << "the old marker is erased";
    // Its tip lands on the last tick (x 154), so look at its base row, y 101.
    EXPECT_EQ(rig.screen.pixel(148 + 3, 101), 11);
    EXPECT_EQ(rig.screen.pixel(148 + 6, 98), 12 ^ 11);
    EXPECT_EQ(rig.text(10, 21, 6), " 245  ");
    EXPECT_EQ(rig.screen.cell(10, 22).colour, 12);
    // A marker erased at its recorded place leaves the bare bar.
    rig.screen.put_xor(rig.state.y_marker_left, 95, marker);
    for (int x = 20; x <= 170; ++x) {
        for (int y = 99; y <= 106; ++y) {
            EXPECT_EQ(rig.screen.pixel(x, y), 0) << x << "," << y;
        }
    }
    press(rig, keys::right, 1);
    EXPECT_EQ(rig.text(20, 21, 6), " 130  ");
    EXPECT_EQ(rig.screen.cell(20, 22).colour, 11);
    EXPECT_EQ(rig.screen.pixel(90 + 6, 175 + 3), 12) << "the X marker is light red";
}

TEST(NullAdjustment, ReadoutWipesTheTailOfALongerValue) {
    MonitorRig rig(NullSettings{4, 256});
    show_null_readouts(rig.monitor);
    EXPECT_EQ(rig.text(20, 21, 6), " 4    ");
    EXPECT_EQ(rig.text(10, 21, 6), " 256  ");
    press(rig, keys::up, 1);
    EXPECT_EQ(rig.text(10, 21, 6), " 254  ");
}

TEST(NullAdjustment, ThePointerMovesAboutThreePixelsPerPressOnTheNextPass) {
    MonitorRig rig;
    rig.pass(128, 128);
    ASSERT_EQ(rig.state.prev_y, 196);
    ASSERT_EQ(rig.state.prev_x, 420);
    adjust_null(rig.monitor, keys::up);
    EXPECT_EQ(rig.state.prev_y, 196) << "the key itself moves nothing";
    rig.pass(128, 128);
    EXPECT_EQ(rig.state.prev_y, 193);  // up on the screen
    adjust_null(rig.monitor, keys::right);
    adjust_null(rig.monitor, keys::right);
    rig.pass(128, 128);
    EXPECT_EQ(rig.state.prev_x, 426);  // right on the screen
    // The pointer's upright stands at x_pos + 2.
    EXPECT_EQ(rig.screen.pixel(428, 188), 15);
}

}  // namespace
}  // namespace axisprobe::testing
