// The time-of-day clock: readings cut to hundredths that start again at midnight, and the
// seconds between two readings counted through midnight.
#include <gtest/gtest.h>

#include "machine/device_model.h"

namespace axisprobe {
namespace {

TEST(ClockReading, HundredthsOfTheDayStartingAgainAtMidnight) {
    EXPECT_FLOAT_EQ(clock_reading(0), 0.0F);
    EXPECT_FLOAT_EQ(clock_reading(1'239'999), 1.23F);  // cut, not rounded
    EXPECT_FLOAT_EQ(clock_reading(day_us - 1), 86399.99F);
    EXPECT_FLOAT_EQ(clock_reading(day_us + 500'000), 0.5F);
}

TEST(SecondsBetweenReadings, CountThroughMidnight) {
    const struct {
        float start;
        float end;
        double seconds;
    } cases[] = {
        {100.25F, 100.5F, 0.25},
        {100.5F, 100.5F, 0.0},
        // 86399.9921875 and 0.0078125 are exact floats: 1/64 s across midnight.
        {86399.9921875F, 0.0078125F, 0.015625},
        {86399.5F, 0.5F, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(seconds_between_readings(c.start, c.end), c.seconds)
            << c.start << " to " << c.end;
    }
    // The readings' own float rounding stays below a hundredth.
    EXPECT_NEAR(seconds_between_readings(86399.99F, 0.0F), 0.01, 0.005);
}

}  // namespace
}  // namespace axisprobe
