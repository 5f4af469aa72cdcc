// Joystick A and the emulated game port against SDL's virtual joysticks: counts and port
// times, sticks plugged in and out, and another stick's buttons left alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "machine/device_model.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_display.h"
#include "sdl_rig.h"

namespace axisprobe::sdl {
namespace {

using testing::SdlRig;
using testing::VirtualStick;

struct JoystickTest : ::testing::Test {
    SdlRig rig;
    // A window without the keyboard focus, as a background window is: the stick must
    // still be read.
    SdlDisplay display{rig.clock};
    std::unique_ptr<SdlDevices> devices;

    void start() { devices = std::make_unique<SdlDevices>(rig.clock, &display); }

    // The count and how long the read took, in microseconds.
    std::pair<std::int16_t, std::int64_t> timed_read(int axis) {
        const std::int64_t start_us = rig.clock.now_us();
        const std::int16_t count = devices->read_axis(axis);
        return {count, rig.clock.now_us() - start_us};
    }
    // The quickest of ten reads: a busy machine can make a read late, never early.
    std::int64_t quickest_read_us(int axis) {
        std::int64_t quickest = std::numeric_limits<std::int64_t>::max();
        for (int i = 0; i < 10; ++i) {
            quickest = std::min(quickest, timed_read(axis).second);
        }
        return quickest;
    }
};

TEST_F(JoystickTest, AxisValuesGiveCountsAndThePortTimeOfEach) {
    VirtualStick stick;
    start();
    struct Case {
        Sint16 value;
        std::int16_t count;
    };
    for (const Case c : {Case{-32768, 0}, Case{0, 128}, Case{32767, 255}, Case{-129, 127}}) {
        stick.axis(0, c.value);
        stick.axis(1, static_cast<Sint16>(-1 - c.value));  // mirrored on Y
        const auto [x, x_us] = timed_read(0);
        const auto [y, y_us] = timed_read(1);
        EXPECT_EQ(x, c.count) << c.value;
        EXPECT_EQ(y, 255 - c.count) << c.value;
        // The port answers when the axis timer runs out: 500 us + 2 us per count.
        EXPECT_GE(x_us, 500 + 2 * x) << c.value;
        EXPECT_LT(quickest_read_us(0), 500 + 2 * x + 5000) << c.value;
        EXPECT_GE(y_us, 500 + 2 * y) << c.value;
    }
}

TEST_F(JoystickTest, WithoutAStickAxesHoldTheirCountAndButtonsReadUp) {
    start();
    const auto [count, took_us] = timed_read(0);
    EXPECT_EQ(count, 0);
    EXPECT_GE(took_us, axisprobe::port_window_us);
    EXPECT_EQ(devices->button_down(Button::a), 0);
    EXPECT_EQ(devices->button_latched(Button::b), 0);

    // A stick plugged in later is taken at once.
    auto stick = std::make_unique<VirtualStick>();
    stick->axis(0, 10000);
    stick->axis(1, -10000);
    stick->button(1, true);
    EXPECT_EQ(devices->read_axis(0), (10000 + 32768) / 256);
    EXPECT_EQ(devices->read_axis(1), (-10000 + 32768) / 256);
    EXPECT_EQ(devices->button_down(Button::b), 1);
    EXPECT_EQ(devices->button_down(Button::a), 0);

    // Unplugged (it reads centred on its way out): the last counts stay.
    stick->detach();
    const auto [x, x_us] = timed_read(0);
    EXPECT_EQ(x, (10000 + 32768) / 256);
    EXPECT_GE(x_us, axisprobe::port_window_us);
    EXPECT_EQ(devices->read_axis(1), (-10000 + 32768) / 256);
    EXPECT_EQ(devices->button_down(Button::b), 0);
}

TEST_F(JoystickTest, AnUnpluggedStickIsReplacedByTheNext) {
    VirtualStick first;
    VirtualStick second;
    first.axis(0, -32768);
    second.axis(0, 32767);
    start();
    EXPECT_EQ(devices->read_axis(0), 0);
    EXPECT_EQ(devices->joystick().instance_id(), first.id());
    first.detach();
    devices->read_axis(0);  // the removal arrives with this read
    EXPECT_EQ(devices->joystick().instance_id(), second.id());
    EXPECT_EQ(devices->read_axis(0), 255);
}

TEST_F(JoystickTest, TheButtonsOfASecondStickAreNotJoystickAs) {
    VirtualStick first;
    VirtualStick second;
    start();
    ASSERT_EQ(devices->joystick().instance_id(), first.id());
    second.button(0, true);
    second.button(1, true);
    // Passes for longer than a clock tick: neither the state nor the latch sees them.
    const std::int64_t until = rig.clock.now_us() + 150'000;
    while (rig.clock.now_us() < until) {
        devices->read_axis(0);
        devices->read_axis(1);
        EXPECT_EQ(devices->button_down(Button::a), 0);
        EXPECT_EQ(devices->button_down(Button::b), 0);
    }
    EXPECT_EQ(devices->button_latched(Button::a), 0);
    EXPECT_EQ(devices->button_latched(Button::b), 0);
    // Joystick A's own button shows.
    first.button(1, true);
    devices->read_axis(0);
    EXPECT_EQ(devices->button_down(Button::b), 1);
    EXPECT_EQ(devices->button_down(Button::a), 0);
}

TEST_F(JoystickTest, TheWindowTitleNamesTheStickInUseAsSticksComeAndGo) {
    EXPECT_EQ(display.title(), "AXISPROBE");
    start();
    // Reads for longer than the devices leave between two asks for SDL's events.
    const auto settle = [&] {
        const std::int64_t until = rig.clock.now_us() + 10'000;
        while (rig.clock.now_us() < until) {
            devices->read_axis(0);
        }
    };
    EXPECT_EQ(display.title(), "AXISPROBE: no joystick: plug one in, it is taken at once");
    auto first = std::make_unique<VirtualStick>(testing::StickShape{"Plugged Pad", 2, 1});
    settle();
    EXPECT_EQ(display.title(), "AXISPROBE: Plugged Pad, axes 0,1, button 0, no B");
    auto second = std::make_unique<VirtualStick>(testing::StickShape{"Second Pad", 4, 2});
    settle();
    EXPECT_EQ(display.title(), "AXISPROBE: Plugged Pad, axes 0,1, button 0, no B");
    first->detach();
    settle();
    EXPECT_EQ(display.title(), "AXISPROBE: Second Pad, axes 0,1, buttons 0,1");
    second->detach();
    settle();
    EXPECT_EQ(display.title(), "AXISPROBE: no joystick: plug one in, it is taken at once");
}

// Two sticks of one make and name give one title: a swap between them is told instead.
TEST_F(JoystickTest, ASwapBetweenTwoSticksOfOneNameIsTold) {
    auto first = std::make_unique<VirtualStick>(testing::StickShape{"Twin Pad"});
    auto second = std::make_unique<VirtualStick>(testing::StickShape{"Twin Pad"});
    auto other = std::make_unique<VirtualStick>(testing::StickShape{"Other Pad"});
    start();
    std::vector<std::string> told;
    devices->tell_to([&](const std::string& line) { told.push_back(line); });
    const auto settle = [&] {
        const std::int64_t until = rig.clock.now_us() + 10'000;
        while (rig.clock.now_us() < until) {
            devices->read_axis(0);
        }
    };
    EXPECT_EQ(devices->joystick().instance_id(), first->id());
    first->detach();
    settle();
    EXPECT_EQ(devices->joystick().instance_id(), second->id());
    EXPECT_EQ(display.title(), "AXISPROBE: Twin Pad, axes 0,1, buttons 0,1");
    EXPECT_EQ(told, std::vector<std::string>{"the joystick in use was unplugged; another "
                                             "\"Twin Pad\" is taken in its place"});
    // A change the title shows is not told again.
    second->detach();
    settle();
    EXPECT_EQ(display.title(), "AXISPROBE: Other Pad, axes 0,1, buttons 0,1");
    EXPECT_EQ(told.size(), 1U);
}

#ifndef _WIN32
// The CPU time this thread has used, in microseconds.
std::int64_t thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

// The real-time waits sleep: a quarter of a second of port reads (each a silent axis's
// whole 1.2 ms window) and a plain sleep cost the thread a small part of their time. A
// busy machine gives a waiting thread less CPU, never more.
TEST_F(JoystickTest, TheRealTimeWaitsSleepRatherThanSpin) {
    start();
    const std::int64_t cpu_before = thread_cpu_us();
    const std::int64_t wall_before = rig.clock.now_us();
    while (rig.clock.now_us() - wall_before < 250'000) {
        devices->read_axis(0);
    }
    const std::int64_t port_cpu = thread_cpu_us() - cpu_before;
    const std::int64_t port_wall = rig.clock.now_us() - wall_before;
    EXPECT_LT(port_cpu, port_wall / 2) << port_cpu << " us of CPU in " << port_wall << " us";

    const std::int64_t sleep_cpu_before = thread_cpu_us();
    rig.clock.sleep_until(rig.clock.now_us() + 200'000);
    EXPECT_LT(thread_cpu_us() - sleep_cpu_before, 20'000);
}
#endif

TEST_F(JoystickTest, AStickWithOneAxisIsNotTaken) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_THROTTLE;
    desc.naxes = 1;
    desc.nbuttons = 2;
    ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0);
    start();
    EXPECT_FALSE(devices->joystick().present());
    VirtualStick stick;
    stick.axis(1, 0);
    EXPECT_EQ(devices->read_axis(1), 128);
    EXPECT_EQ(devices->joystick().instance_id(), stick.id());
}

}  // namespace
}  // namespace axisprobe::sdl
