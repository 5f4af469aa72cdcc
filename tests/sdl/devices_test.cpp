// The live devices' life: the end of the program from the window or a signal, the
// desktop's idle stages of key waits, the clock, and what counts as a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <utility>

#include "../machine/fake_live_host.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_library.h"
#include "sdl_rig.h"
#include "system/system.h"

namespace axisprobe::sdl {
namespace {

using axisprobe::testing::FakeHost;
using testing::SdlRig;

TEST(SdlLibrary, OffscreenAndDummyCountAsADisplayOnlyWhenAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool visible;
    };
    for (const Case c :
         {Case{"x11", nullptr, true}, Case{"wayland", "", true}, Case{"KMSDRM", nullptr, true},
          Case{"offscreen", nullptr, false}, Case{"dummy", nullptr, false},
          Case{"evdev", nullptr, false}, Case{"offscreen", "offscreen", true},
          Case{"dummy", "dummy", true}, Case{"", nullptr, false}}) {
        EXPECT_EQ(SdlLibrary::is_visible_driver(c.driver, c.requested), c.visible)
            << c.driver << " asked for " << (c.requested ? c.requested : "nothing");
    }
}

TEST(SdlDevicesEnd, AQuitEndsTheProgramAtTheNextDeviceCallAndEveryOneAfter) {
    SdlRig rig;
    SdlDevices devices(rig.clock, nullptr);
    EXPECT_TRUE(devices.poll_key().empty());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    EXPECT_THROW(devices.read_axis(0), ProgramEnd);
    EXPECT_THROW(devices.poll_key(), ProgramEnd);
    EXPECT_THROW(devices.seconds_since_midnight(), ProgramEnd);
}

TEST(SdlDevicesEnd, SigintAndSigtermEndTheProgram) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SdlRig rig;
        SdlDevices devices(rig.clock, nullptr);
        std::raise(signal);
        EXPECT_THROW(devices.poll_key(), ProgramEnd) << signal;
    }
}

TEST(SdlDevicesIdle, AKeyWaitSleepsButAMonitorPassIsNeverSlowed) {
    SdlRig rig;
    SdlDevices devices(rig.clock, nullptr);
    // Passes: polls with axis reads between them. A poll that waited would take 900 us;
    // these average far less (the bound leaves room for a busy machine).
    const int passes = 100;
    std::int64_t polling_us = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (int poll = 0; poll < 3; ++poll) {
            const std::int64_t start = rig.clock.now_us();
            devices.poll_key();
            polling_us += rig.clock.now_us() - start;
        }
        devices.read_axis(1);
    }
    EXPECT_LT(polling_us / (3 * passes), 150);
    // A key wait: after a few quick polls each one waits, about a millisecond at most.
    const int polls = 200;
    const std::int64_t start = rig.clock.now_us();
    for (int i = 0; i < polls; ++i) {
        devices.poll_key();
    }
    const std::int64_t per_poll_us = (rig.clock.now_us() - start) / polls;
    EXPECT_GT(per_poll_us, 600);
    EXPECT_LT(per_poll_us, 3000);
}

TEST(SdlDevicesIdle, TheDesktopsStagesPollByPoll) {
    // The desktop's figures through the live rules: 16 quick polls, then 900 us a poll,
    // and from the 1,001st on a 60 Hz refresh.
    FakeHost host;
    LiveDevices devices(host, 0, SdlDevices::timing);
    for (int poll = 1; poll <= 1200; ++poll) {
        const std::size_t before = host.sleeps.size();
        devices.poll_key();
        const std::int64_t expected = poll <= 16 ? 0 : poll <= 1000 ? 900 : 16000;
        const std::int64_t slept = host.sleeps.size() == before
                                       ? 0
                                       : host.sleeps.back().to_us - host.sleeps.back().from_us;
        ASSERT_EQ(slept, expected) << "poll " << poll;
    }
}

TEST(SdlDevicesPort, TheDesktopsWaitSpinsBetweenTwoAndAHundredMicroseconds) {
    // Through the live rules with a host whose sleeps wake late by these amounts.
    for (const auto& [late_us, spin_us] :
         {std::pair<std::int64_t, std::int64_t>{0, 2}, {400, 100}}) {
        FakeHost host;
        host.late_us = late_us;
        host.stick = [](std::int64_t) {
            StickReading reading;
            reading.counts = {std::int16_t{128}, std::int16_t{128}};
            return reading;
        };
        LiveDevices devices(host, 0, SdlDevices::timing);
        for (int read = 0; read < 300; ++read) {
            devices.read_axis(0);
        }
        EXPECT_EQ(devices.spin_now_us(), spin_us) << "sleeps " << late_us << " us late";
    }
}

TEST(SdlDevicesIdle, AKeyWaitLeftAloneForASecondSleepsARefreshAPoll) {
    SdlRig rig;
    SdlDevices devices(rig.clock, nullptr);
    for (int poll = 0; poll < 1010; ++poll) {
        devices.poll_key();
    }
    // A busy machine makes sleeps longer, never shorter.
    const int polls = 10;
    const std::int64_t start = rig.clock.now_us();
    for (int poll = 0; poll < polls; ++poll) {
        devices.poll_key();
    }
    const std::int64_t per_poll_us = (rig.clock.now_us() - start) / polls;
    EXPECT_GE(per_poll_us, 16000);
    EXPECT_LT(per_poll_us, 60000);
}

TEST(SdlDevicesClock, LocalTimeOfDay) {
    SdlRig rig;
    SdlDevices devices(rig.clock, nullptr);
    const std::time_t before = std::time(nullptr);
    const float seconds = devices.seconds_since_midnight();
    const std::tm local = system::local_time(before);
    const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    EXPECT_GE(seconds, 0.0F);
    EXPECT_LT(seconds, 86400.0F);
    // Near midnight the two reads may straddle it.
    if (expected < 86398.0) {
        EXPECT_NEAR(seconds, expected, 1.5);
    }
}

}  // namespace
}  // namespace axisprobe::sdl
