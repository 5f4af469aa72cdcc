// The page's devices built natively against a fake browser: they are the live device
// rules' own (the type the compiler checks), and through them the tones join without
// overlapping, the pad's buttons reach the latch, the port's reads take their time on the
// paced clock without spinning, a key wait sleeps a frame at a time, and keys come in.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <type_traits>

#include "fake_browser.h"
#include "machine/live_devices.h"
#include "web/web_devices.h"

namespace axisprobe::web {
namespace {

using testing::fake_browser;

// The page cannot have device rules of its own: its devices are the live rules, whose
// Devices calls are final.
static_assert(std::is_base_of_v<LiveDevices, WebDevices>);
static_assert(std::is_final_v<WebDevices>);

struct PageDevices : ::testing::Test {
    PageDevices() {
        testing::reset_fake_browser();
        fake_browser().pads = {PadShape{true, 2, 2}};
        fake_browser().reading.axes = {0.0, 0.0};  // counts 128
        devices = std::make_unique<WebDevices>(PadChoice{}, nullptr);
    }
    ~PageDevices() override {
        devices.reset();
        testing::reset_fake_browser();
    }
    std::unique_ptr<WebDevices> devices;
};

TEST_F(PageDevices, TheCalibrationsLastTwoTonesFollowEachOtherWithoutOverlapping) {
    devices->read_axis(0);
    devices->tone(400, 1.0F);
    devices->tone(100, 1.0F);
    devices->beep();
    const auto& waves = fake_browser().waves;
    ASSERT_EQ(waves.size(), 3U);
    EXPECT_EQ(waves[0].frequency_hz, 400);
    EXPECT_EQ(waves[1].frequency_hz, 100);
    EXPECT_EQ(waves[2].frequency_hz, 800);
    EXPECT_NEAR(waves[0].seconds, 0.054925, 1e-6);
    EXPECT_NEAR(waves[2].seconds, 0.25, 1e-6);
    for (std::size_t i = 1; i < waves.size(); ++i) {
        const double end_before = waves[i - 1].start_s + waves[i - 1].seconds;
        EXPECT_NEAR(waves[i].start_s, end_before, 20e-6) << "tone " << i;
    }
}

TEST_F(PageDevices, APadPressAcrossAClockTickIsLatched) {
    // The first tick instant after midnight is 54.9 ms in; the page's day-time line starts
    // at midnight, its paced clock at most a frame ahead of the browser's.
    const std::int64_t page_start = fake_browser().real_us;
    bool pressed_seen = false;
    // The pad is read once in a while of real time (the browser's reading changes
    // only between its turns): run on well after the release.
    while (fake_browser().real_us < page_start + 140'000) {
        const std::int64_t real = fake_browser().real_us - page_start;
        fake_browser().reading.buttons[0] = real >= 20'000 && real < 100'000;
        devices->read_axis(0);
        devices->read_axis(1);
        pressed_seen = pressed_seen || devices->button_down(Button::a) == 1;
    }
    EXPECT_TRUE(pressed_seen);
    EXPECT_EQ(devices->button_down(Button::a), 0);
    EXPECT_EQ(devices->button_latched(Button::a), 1);
    EXPECT_EQ(devices->button_latched(Button::a), 0);
    EXPECT_EQ(devices->button_latched(Button::b), 0);
}

TEST_F(PageDevices, PortReadsTakeTheirTimeOnThePacedClockWithoutSpinning) {
    const float start_s = devices->seconds_since_midnight();
    const int readings_before = fake_browser().readings;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(devices->read_axis(i % 2), 128);
    }
    const float end_s = devices->seconds_since_midnight();
    // 1,000 reads of 756 us each, to the hundredth the clock shows.
    EXPECT_NEAR(end_s - start_s, 0.756, 0.011);
    EXPECT_LT(fake_browser().readings - readings_before, 10 * 1000) << "a read spun";
    // ...and the page slept the lead off a frame at a time.
    const int slept_ms = std::accumulate(fake_browser().sleeps_ms.begin(),
                                         fake_browser().sleeps_ms.end(), 0);
    EXPECT_GE(slept_ms, 730);
    for (const int ms : fake_browser().sleeps_ms) {
        EXPECT_LE(ms, 18);
    }
    // Without a pad the axes do not answer: the whole window, the last count kept.
    fake_browser().pads.clear();
    const float before_s = devices->seconds_since_midnight();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(devices->read_axis(0), 128);
    }
    EXPECT_NEAR(devices->seconds_since_midnight() - before_s, 0.12, 0.011);
    EXPECT_TRUE(fake_browser().hint_shown);
}

TEST_F(PageDevices, AKeyWaitSleepsAFrameAtATimeAndKeysComeIn) {
    // Three seconds at a title: about sixty sleeps of a frame each a second, however long
    // the wait goes on (a longer sleep would hold a key back for more than a frame).
    const std::int64_t start = fake_browser().real_us;
    while (fake_browser().real_us < start + 3'000'000) {
        EXPECT_TRUE(devices->poll_key().empty());
    }
    const auto& sleeps = fake_browser().sleeps_ms;
    EXPECT_GE(sleeps.size(), 3 * 55U);
    EXPECT_LE(sleeps.size(), 3 * 70U);
    for (const int ms : sleeps) {
        ASSERT_LE(ms, 18);
    }
    EXPECT_TRUE(fake_browser().press(KeyEvent{"F3", "F3"}));
    EXPECT_FALSE(fake_browser().press(KeyEvent{"F12", "F12"}));
    EXPECT_FALSE(fake_browser().press(KeyEvent{"ShiftLeft", "Shift"}));
    EXPECT_EQ(devices->poll_key(), keys::f3);
    EXPECT_EQ(devices->poll_key(), keys::f12);
    EXPECT_TRUE(devices->poll_key().empty());
    devices.reset();
    EXPECT_EQ(fake_browser().on_key, nullptr) << "the listener goes with the devices";
}

}  // namespace
}  // namespace axisprobe::web
