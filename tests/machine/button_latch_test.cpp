// The fire-button latch: held at a clock-tick instant, from the order and times of the
// button changes.
#include <gtest/gtest.h>

#include "machine/button_latch.h"
#include "machine/clock_tick.h"

namespace axisprobe::latch {
namespace {

// The first tick instant after midnight is at 65536 / 1193182 s = 54,925.4 us.
constexpr std::int64_t first_tick_us = 54'925;

// Tick instants in [0, t] of the day-time line.
std::int64_t tick_instants_through(std::int64_t day_time_us) {
    return tick_instants_before(day_time_us + 1);
}

TEST(ButtonLatch, CountsAPressOnlyWhenATickInstantFallsInsideIt) {
    struct Case {
        const char* what;
        std::int64_t down_us;
        std::int64_t up_us;
        bool held;
    };
    const std::vector<Case> cases = {
        {"shorter than a millisecond, across the tick", first_tick_us - 300, first_tick_us + 300,
         true},
        {"between two ticks", first_tick_us + 1000, first_tick_us + 50'000, false},
        {"released just before the tick", 30'000, first_tick_us, false},
        {"pressed just after the tick", first_tick_us + 1, first_tick_us + 40'000, false},
        {"pressed at the start, across the tick", 0, 60'000, true},
    };
    for (const Case& c : cases) {
        ButtonLatch latch(0);
        latch.set(c.down_us, true);
        latch.set(c.up_us, false);
        EXPECT_EQ(latch.take(200'000), c.held) << c.what;
        EXPECT_FALSE(latch.take(400'000)) << c.what << ": the take clears the record";
    }
}

TEST(ButtonLatch, AHeldButtonIsSeenOncePerTickInterval) {
    ButtonLatch latch(0);
    latch.set(10'000, true);
    EXPECT_FALSE(latch.take(20'000));  // no tick since the press
    EXPECT_TRUE(latch.take(first_tick_us + 10));
    EXPECT_FALSE(latch.take(first_tick_us + 20));  // the same tick interval
    EXPECT_TRUE(latch.take(2 * first_tick_us + 10));
}

TEST(ButtonLatch, TickInstantsRestartAtMidnight) {
    // The last instant of a day and the one at midnight are both counted.
    const std::int64_t instants = tick_instants_through(day_us - 1);
    EXPECT_EQ(tick_instants_through(day_us), instants + 1);
    EXPECT_EQ(tick_instants_through(day_us + first_tick_us + 1), instants + 2);
    ButtonLatch latch(day_us - 1000);
    latch.set(day_us - 500, true);
    latch.set(day_us + 500, false);
    EXPECT_TRUE(latch.take(day_us + 10'000));
}

}  // namespace
}  // namespace axisprobe::latch
