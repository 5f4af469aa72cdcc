// The device meter: each axis's resolution seen from the values it gave, the report rate
// and its spread from the instants of changes, the controls' values now, a stream that
// names controls the device lacks, and the devices picture drawn from it.
#include <gtest/gtest.h>

#include <vector>

#include "machine/canvas.h"
#include "machine/device_meter.h"
#include "machine/devices_picture.h"

namespace axisprobe {
namespace {

// A pad of 6 axes, a hat and 15 buttons, its seventh button analogue.
StreamDevice pad() {
    StreamDevice device;
    device.name = "Test Pad";
    device.guid = "03000000de2800000000000000000000";
    device.game_controller = true;
    device.axis_names = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
    device.button_names = {"a",
                           "b",
                           "x",
                           "y",
                           "back",
                           "guide",
                           "start",
                           "leftstick",
                           "rightstick",
                           "leftshoulder",
                           "rightshoulder",
                           "",
                           "",
                           "",
                           ""};
    device.hats = 1;
    // These flags run parallel to button_names, so there must be one for each of the 15 entries:
    // eleven named and four with an empty name. Index 6, the analogue one, is "start".
    device.analogue.assign(15, false);
    device.analogue[6] = true;
    device.monitor_axes = {0, 1};
    device.monitor_buttons = {0, 1};
    return device;
}

// The last field is the level, which matters only for buttons here, so an axis change leaves it 0.
ControlChange axis_at(std::int64_t us, int number, std::int32_t value) {
    return {us, ControlKind::axis, number, value, 0};
}

TEST(DeviceMeter, ResolutionIsTheSmallestStepBetweenDistinctValues) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> values;
        std::int32_t step;
        std::int64_t distinct;
        std::int32_t low;
        std::int32_t high;
    };
    // The step is the smallest gap between any two distinct values seen, not between successive
    // ones. In "the step shrinks later", 257 arrives after 512, yet it lies 1 from the earlier
    // 256, so the step falls from 256 to 1. In the 10-bit case 64 comes twice, which leaves four
    // distinct values: -64, 0, 64 and 128.
    const std::vector<Case> cases = {
        {"one value", {100}, 0, 1, 100, 100},
        {"the same value again", {100, 100, 100}, 0, 1, 100, 100},
        {"a 10-bit axis's steps", {0, 64, 128, 64, -64}, 64, 4, -64, 128},
        {"the step shrinks later", {0, 256, 512, 257}, 1, 4, 0, 512},
        {"a nearer value above", {0, 1000, 10}, 10, 3, 0, 1000},
        {"the scale's ends", {-32768, 32767}, 65535, 2, -32768, 32767},
        {"past the ends: held to them", {-40000, 40000, 32767}, 65535, 2, -32768, 32767},
        {"across a word of bits", {-32768 + 63, -32768 + 64, -32768 + 130}, 1, 3, -32705, -32638},
    };
    for (const Case& c : cases) {
        // A fresh meter for each case keeps the extremes and distinct values of one case out of
        // the next.
        DeviceMeter meter;
        const StreamDevice device = pad();
        meter.device_taken(0, &device);
        std::int64_t t = 0;
        for (const std::int32_t v : c.values) {
            // The time moves on before each change, so the changes fall at 1000, 2000, 3000 us and
            // so on. Axis 2 exists on the pad; a change to a missing axis would be ignored.
            meter.control_changed(axis_at(t += 1000, 2, v));
        }
        const AxisSeen& seen = meter.axis(2);
        EXPECT_EQ(seen.step, c.step) << c.what;
        EXPECT_EQ(seen.distinct, c.distinct) << c.what;
        EXPECT_EQ(seen.low, c.low) << c.what;
        EXPECT_EQ(seen.high, c.high) << c.what;
        // The value now is the last one given, held to the 16-bit range like the extremes. Each
        // case needs at least one value, because back() on an empty vector is undefined.
        EXPECT_EQ(seen.value, std::clamp(c.values.back(), -32768, 32767)) << c.what;
    }
}

TEST(DeviceMeter, RateIsTheMedianIntervalsWithTheMiddleHalfAsItsSpread) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> intervals_us;
        double hz;
        double low_hz;
        double high_hz;
        std::int64_t counted;
    };
    // Rates are a million over an interval in microseconds, so the longer quartile gives the lower
    // rate. In the spread case the sorted intervals are 4000, 4000, 5000, 5000, 5000, 8000, 8000,
    // 8000: the median 5000 gives 200 Hz, and the middle half runs from 4000 (250 Hz) to 8000 (125
    // Hz). The jittered case counts its 2000 too, but that outlier moves neither the median nor
    // the quartiles.
    const std::vector<Case> cases = {
        {"none yet", {}, 0, 0, 0, 0},
        {"a steady 125 Hz", {8000, 8000, 8000, 8000}, 125, 125, 125, 4},
        {"a jittered 1 kHz", {1000, 900, 1100, 1000, 1000, 1000, 2000, 1000}, 1000, 1000, 1000, 8},
        {"spread: the middle half of the intervals",
         {4000, 8000, 5000, 4000, 8000, 5000, 8000, 5000},
         200,
         125,
         250,
         8},
        {"rests are not counted", {4000, 500'000, 4000, 4000, 2'000'000}, 250, 250, 250, 3},
    };
    for (const Case& c : cases) {
        DeviceMeter meter;
        const StreamDevice device = pad();
        meter.device_taken(0, &device);
        std::int64_t t = 1000;
        // The first change has no earlier one to measure from, so it adds an update but no
        // interval.
        meter.control_changed(axis_at(t, 0, 1));
        std::int32_t v = 1;
        for (const std::int64_t interval : c.intervals_us) {
            t += interval;
            // Two controls of one update count once.
            meter.control_changed(axis_at(t, 0, ++v));
            // This has the same instant as the axis change above. As v has just gone up by one,
            // the button's value alternates: 0 at v = 2, 1 at v = 3.
            meter.control_changed({t, ControlKind::button, 3, v % 2, 0});
        }
        const ReportRate rate = meter.rate();
        // Updates include those that follow a rest, while intervals leave the rests out: the last
        // case has six updates but only three intervals counted.
        EXPECT_EQ(rate.updates, static_cast<std::int64_t>(c.intervals_us.size()) + 1) << c.what;
        EXPECT_EQ(rate.intervals, c.counted) << c.what;
        EXPECT_DOUBLE_EQ(rate.hz, c.hz) << c.what;
        EXPECT_DOUBLE_EQ(rate.low_hz, c.low_hz) << c.what;
        EXPECT_DOUBLE_EQ(rate.high_hz, c.high_hz) << c.what;
    }
    // The fields are updates, intervals, then the three rates. Each rate is shown to one decimal,
    // so 119.04 becomes 119.0 and 131.58 becomes 131.6.
    EXPECT_EQ(rate_text({10, 9, 125.0, 119.04, 131.58}), "125.0 Hz (119.0 to 131.6)");
    // A single update has no interval behind it, so there is no rate to show and the text asks for
    // movement instead.
    EXPECT_EQ(rate_text({1, 0, 0, 0, 0}), "move a control");
}

TEST(DeviceMeter, ControlsNowAndAStreamBeyondTheDevice) {
    DeviceMeter meter;
    EXPECT_EQ(meter.device(), nullptr);
    meter.control_changed(axis_at(5, 0, 7));  // no device: nothing to change
    const StreamDevice device = pad();
    meter.device_taken(10, &device);
    ASSERT_NE(meter.device(), nullptr);
    // The count is read after the device is taken, so that the checks below depend only on what
    // the control changes add to it.
    const std::uint64_t taken = meter.change_count();
    // The hat and the button change at the same instant, 20 us. They are two changes but one
    // update, which is why the four changes end as three updates.
    meter.control_changed({20, ControlKind::hat, 0, hat_bits::up | hat_bits::left, 0});
    meter.control_changed({20, ControlKind::button, 6, 1, 40000});
    meter.control_changed({30, ControlKind::button, 6, 0, 0});
    // A level past the top of the scale is held at full_level. The release at 30 us makes this a
    // second press, as a press counts when the button goes down, not when it comes up.
    meter.control_changed({40, ControlKind::button, 6, 1, 90000});
    EXPECT_EQ(meter.hat(0), hat_bits::up | hat_bits::left);
    EXPECT_TRUE(meter.button(6));
    EXPECT_EQ(meter.level(6), full_level);
    EXPECT_EQ(meter.presses(6), 2);
    EXPECT_EQ(meter.change_count(), taken + 4);
    // Controls the device lacks change nothing (a recording made with another device).
    for (const ControlChange& beyond : {ControlChange{50, ControlKind::axis, 6, 1, 0},
                                        ControlChange{50, ControlKind::hat, 1, 1, 0},
                                        ControlChange{50, ControlKind::button, 15, 1, 0},
                                        ControlChange{50, ControlKind::button, -1, 1, 0}}) {
        // The indices lie just outside the pad's ranges: axis 6 of 0 to 5, hat 1 where only 0
        // exists, button 15 of 0 to 14, and a negative button.
        meter.control_changed(beyond);
    }
    EXPECT_EQ(meter.change_count(), taken + 4);
    // The ignored changes at 50 us must not count as an update either, or they would distort the
    // report rate.
    EXPECT_EQ(meter.rate().updates, 3);
    // Unplugged: nothing is left of it.
    meter.device_taken(60, nullptr);
    EXPECT_EQ(meter.device(), nullptr);
    EXPECT_EQ(meter.rate().updates, 0);
}

// How many pixels of a colour a rectangle of the picture holds.
int count_in(const Image& image, int x, int y, int width, int height, int colour) {
    // The right and bottom edges are exclusive, and nothing is clipped here, so the caller must
    // give a rectangle that lies within the picture.
    int n = 0;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            n += image.at(column, row) == colour ? 1 : 0;
        }
    }
    return n;
}

TEST(DevicesPicture, NoJoystickAndALitButton) {
    DeviceMeter meter;
    const Image none = devices_picture(meter);
    // The size is asserted, not just expected, because the row offsets further down are computed
    // for a picture of 640 by 480.
    ASSERT_EQ(none.width, devices_picture_width);
    ASSERT_EQ(none.height, devices_picture_height);
    Image expected = blank_picture(640, 480, 0);
    text(expected, (640 - text_width(no_joystick_text)) / 2, 236, no_joystick_text, 15);
    EXPECT_EQ(count_in(none, 0, 100, 640, 300, 15), count_in(expected, 0, 100, 640, 300, 15));
    // Skipping 100 rows at the top and 80 at the bottom leaves rows 100 to 399, the same band as
    // the count above. Here every pixel must match, so a message of the right size in the wrong
    // place also fails.
    EXPECT_EQ(
        std::vector<std::uint8_t>(none.pixels.begin() + 100 * 640, none.pixels.end() - 80 * 640),
        std::vector<std::uint8_t>(expected.pixels.begin() + 100 * 640,
                                  expected.pixels.end() - 80 * 640));

    const StreamDevice device = pad();
    meter.device_taken(0, &device);
    const Image at_rest = devices_picture(meter);
    meter.control_changed({10, ControlKind::button, 4, 1, 0});
    const Image pressed = devices_picture(meter);
    // Only button 4's box changed: it is filled now.
    int changed = 0;
    for (std::size_t i = 0; i < at_rest.pixels.size(); ++i) {
        changed += at_rest.pixels[i] != pressed.pixels[i] ? 1 : 0;
    }
    // The box is 74 by 22, or 1628 pixels. More than half of them must change, as the fill does
    // not alter pixels already in its colour, and no more than the whole box may.
    EXPECT_GT(changed, 74 * 22 / 2);
    EXPECT_LT(changed, 74 * 22 + 1);
}

}  // namespace
}  // namespace axisprobe
