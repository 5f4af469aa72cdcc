// The live latch: a button of a virtual stick moved in real time around the live clock's
// tick instants is latched as the tick instants say (the latch's own rules are tested in
// tests/machine).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "machine/clock_tick.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_display.h"
#include "sdl_rig.h"

namespace axisprobe::sdl {
namespace {

using testing::SdlRig;
using testing::sleep_us;
using testing::VirtualStick;

// Tick instants in [0, t] of the day-time line.
std::int64_t tick_instants_through(std::int64_t day_time_us) {
    return tick_instants_before(day_time_us + 1);
}

// The live latch, with the button of a virtual stick moved in real time around the live
// clock's tick instants.
struct LiveLatchTest : ::testing::Test {
    SdlRig rig;
    SdlDisplay display{rig.clock};
    VirtualStick stick;
    std::unique_ptr<SdlDevices> devices = std::make_unique<SdlDevices>(rig.clock, &display);

    // The steady instant of the next tick instant at least margin_us from now.
    std::int64_t next_tick_us(std::int64_t margin_us) {
        const std::int64_t now = rig.clock.now_us() + margin_us;
        const std::int64_t instants = tick_instants_through(rig.clock.day_time_us(now));
        std::int64_t t = now;
        while (tick_instants_through(rig.clock.day_time_us(t)) == instants) {
            t += 100;
        }
        return t;
    }
    void sleep_until(std::int64_t steady_us) { rig.clock.sleep_until(steady_us); }
    // One read of an axis, as a pass makes: SDL's events are taken with it.
    void pass_step() { devices->read_axis(0); }
};

// A busy machine can oversleep a planned moment by milliseconds; such a try is made again
// at a later tick, for as long as the limit allows (under no load the first try holds).
constexpr std::int64_t trying_us = 5'000'000;

TEST_F(LiveLatchTest, APressShorterThanAPassThatSpansATickIsLatched) {
    const std::int64_t give_up_us = rig.clock.now_us() + trying_us;
    while (rig.clock.now_us() < give_up_us) {
        const std::int64_t tick = next_tick_us(10'000);
        // Pressed about one pass before the tick, released just after it.
        sleep_until(tick - 2500);
        stick.button(0, true);
        pass_step();
        const bool pressed_before_tick = rig.clock.now_us() < tick;
        sleep_until(tick + 200);
        stick.button(0, false);
        pass_step();
        if (!pressed_before_tick) {
            devices->button_latched(Button::a);
            continue;
        }
        // The button reads up whenever the program asks, yet the tick saw it held.
        EXPECT_EQ(devices->button_down(Button::a), 0);
        EXPECT_EQ(devices->button_latched(Button::a), 1);
        EXPECT_EQ(devices->button_latched(Button::a), 0);
        EXPECT_EQ(devices->button_latched(Button::b), 0);
        return;
    }
    FAIL() << "the press never came before its tick";
}

TEST_F(LiveLatchTest, APressBetweenTwoTicksIsNotLatched) {
    const std::int64_t give_up_us = rig.clock.now_us() + trying_us;
    while (rig.clock.now_us() < give_up_us) {
        const std::int64_t tick = next_tick_us(10'000);
        const std::int64_t next_tick = next_tick_us(tick - rig.clock.now_us() + 1000);
        sleep_until(tick + 5'000);
        stick.button(1, true);
        pass_step();
        EXPECT_EQ(devices->button_down(Button::b), 1);
        sleep_until(tick + 30'000);
        stick.button(1, false);
        pass_step();
        const bool released_before_next_tick = rig.clock.now_us() < next_tick;
        sleep_until(next_tick + 10'000);
        const std::int16_t latched = devices->button_latched(Button::b);
        if (released_before_next_tick) {
            EXPECT_EQ(latched, 0);
            return;
        }
    }
    FAIL() << "the release never came before the next tick";
}

}  // namespace
}  // namespace axisprobe::sdl
