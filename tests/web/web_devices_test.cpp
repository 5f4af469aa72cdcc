// The page's devices built natively against a fake browser: they are the live device
// rules' own (the type the compiler checks), and through them the tones join without
// overlapping, the pad's buttons reach the latch, the port's reads take their time on the
// paced clock without spinning, a key wait sleeps a frame at a time and then rests
// longer, keys come in (and end a rest), the address's choice is read (again when the
// panel changes it) and shown, and taps and pad buttons are keys where a key is all the
// screen waits for.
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
        fake_browser().pads = {PadDescription{"Pad", false, 2, 2}};
        fake_browser().reading.axes = {0.0, 0.0};  // counts 128
        devices = std::make_unique<WebDevices>(nullptr, nullptr);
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
    const int slept_ms =
        std::accumulate(fake_browser().sleeps_ms.begin(), fake_browser().sleeps_ms.end(), 0);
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

TEST_F(PageDevices, AKeyWaitSleepsAFrameAtATimeThenRestsLongerAndKeysComeIn) {
    // Three seconds at a title: sleeps of a frame for about the first second, then rests
    // of 40 ms, which a key ends at once (the page ends them; here they run their length).
    const std::int64_t start = fake_browser().real_us;
    while (fake_browser().real_us < start + 3'000'000) {
        EXPECT_TRUE(devices->poll_key().empty());
    }
    const auto& sleeps = fake_browser().sleeps_ms;
    EXPECT_GE(sleeps.size(), 50U);
    EXPECT_LE(sleeps.size(), 70U);
    for (const int ms : sleeps) {
        ASSERT_LE(ms, 18);
    }
    const auto& rests = fake_browser().rests_ms;
    EXPECT_GE(rests.size(), 45U);
    EXPECT_LE(rests.size(), 55U);
    for (const int ms : rests) {
        ASSERT_EQ(ms, 40);
    }
    EXPECT_TRUE(fake_browser().press(KeyEvent{"F3", "F3"}));
    EXPECT_EQ(fake_browser().rests_ended, 1) << "a program key ends the rest";
    EXPECT_FALSE(fake_browser().press(KeyEvent{"F12", "F12"}));
    EXPECT_FALSE(fake_browser().press(KeyEvent{"ShiftLeft", "Shift"}));
    EXPECT_EQ(devices->poll_key(), keys::f3);
    EXPECT_EQ(devices->poll_key(), keys::f12);
    EXPECT_TRUE(devices->poll_key().empty());
    devices.reset();
    EXPECT_EQ(fake_browser().on_key, nullptr) << "the listener goes with the devices";
}

// Polls until a key comes, for at most a second of the fake's time.
KeyString next_key(WebDevices& devices) {
    const std::int64_t end = fake_browser().real_us + 1'000'000;
    while (fake_browser().real_us < end) {
        if (const KeyString key = devices.poll_key(); !key.empty()) {
            return key;
        }
    }
    return keys::none;
}

TEST(PageChoice, TheAddressChoosesThePadAndIsReadAgainWhenThePanelChangesIt) {
    testing::reset_fake_browser();
    auto& fake = fake_browser();
    fake.pads = {PadDescription{"Plain stick", false, 4, 12},
                 PadDescription{"Standard pad", true, 4, 17}};
    fake.query = "?pad=1&axes=righty,lefttrigger&buttons=x";
    auto devices = std::make_unique<WebDevices>(nullptr, nullptr);
    devices->read_axis(0);
    ASSERT_FALSE(fake.reads.empty());
    EXPECT_EQ(fake.reads.back().index, 1);
    EXPECT_EQ(fake.reads.back().axes, (std::array<AxisSource, 2>{{{false, 3}, {true, 6}}}));
    ASSERT_EQ(fake.feeds.size(), 1U);
    EXPECT_EQ(fake.feeds[0].feed.pad, 1);
    EXPECT_EQ(fake.feeds[0].notes,
              std::vector<std::string>{
                  "buttons: 'x' is not two buttons A,B (numbers, or names such as a,b)"});
    EXPECT_FALSE(fake.hint_shown);
    // A click in the panel: the address changes, and the pad is taken at the next look.
    fake.query = "?pad=0&axes=5,6";
    ++fake.choice_generation;
    while (fake.feeds.size() < 2 && fake.real_us < 10'000'000) {
        devices->read_axis(0);
    }
    ASSERT_EQ(fake.feeds.size(), 2U);
    EXPECT_EQ(fake.feeds[1].feed.pad, 0);
    EXPECT_EQ(fake.feeds[1].feed.wiring, (live::Wiring{{0, 1}, {0, 1}}));
    EXPECT_EQ(fake.feeds[1].notes.size(), 1U);
    EXPECT_EQ(fake.reads.back().index, 0);
    // A feed that stays as it was is not shown again; no pad at all brings the hint.
    fake.pads.clear();
    while (!fake.hint_shown && fake.real_us < 20'000'000) {
        devices->read_axis(0);
    }
    EXPECT_TRUE(fake.hint_shown);
    ASSERT_EQ(fake.feeds.size(), 3U);
    EXPECT_EQ(fake.feeds[2].feed.pad, std::nullopt);
    EXPECT_EQ(devices->read_axis(0), 128) << "no pad: the count stays";
    devices.reset();
    testing::reset_fake_browser();
}

TEST(PageChoice, TapsAndPadButtonsAreKeysOnlyWhereTheScreenWaitsForAnyKey) {
    testing::reset_fake_browser();
    auto& fake = fake_browser();
    fake.pads = {PadDescription{"Standard pad", true, 4, 17}};
    bool any_key_screen = true;
    auto devices = std::make_unique<WebDevices>(nullptr, [&] { return any_key_screen; });
    fake.taps = 2;
    EXPECT_EQ(next_key(*devices), keys::enter);
    EXPECT_EQ(next_key(*devices), keys::none) << "two taps between two looks are one key";
    fake.pressed[0] = 1U << 3;
    EXPECT_EQ(next_key(*devices), keys::enter);
    EXPECT_EQ(next_key(*devices), keys::none) << "a button held is one press";
    fake.pressed[0] = 0;
    // The monitor: a tap is no key, the d-pad's arrows are.
    any_key_screen = false;
    fake.taps = 1;
    EXPECT_EQ(next_key(*devices), keys::none);
    fake.pressed[0] = 1U << 14;
    EXPECT_EQ(next_key(*devices), keys::left);
    devices.reset();
    testing::reset_fake_browser();
}

}  // namespace
}  // namespace axisprobe::web
