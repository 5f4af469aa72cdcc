// The live devices feeding a recording through the live session: each key, axis count and
// button change at the times the program's latch saw them, the lines written out as the
// program goes on, and the end on a hang-up as on a quit.
#include <SDL.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "../record/record_folder.h"
#include "live_session/live_session.h"
#include "machine/clock_tick.h"
#include "scripted/scripted_devices.h"
#include "sdl/sdl_devices.h"
#include "sdl_rig.h"

namespace axisprobe::record {
namespace {

using namespace testing;
using scenario::AxisEvent;
using scenario::ButtonEvent;
using scenario::KeysEvent;

// The live devices feeding a recorder through the live session.
struct LiveRecording : RecordFolder {
    sdl::testing::SdlRig rig;
    std::optional<sdl::testing::VirtualStick> stick{std::in_place};
    sdl::SdlDevices devices{rig.clock, nullptr};
    std::optional<session::LiveSession> live;

    void SetUp() override { start_recording(); }
    void TearDown() override { devices.watch(nullptr); }
    void start_recording() {
        live.emplace(make(file), false);
        live->begin(rig.clock.day_time_us(0));
        devices.watch(&*live);
    }
    // The scenario's time 0 on the day-time line: the start cut to the hundredth.
    std::int64_t recorder_origin() const {
        const std::int64_t start = rig.clock.day_time_us(0);
        return start - start % 10'000;
    }
    std::int64_t day_now() const { return rig.clock.day_time_us(rig.clock.now_us()); }
    // The recording with the device stream's lines (device, pad) kept apart in stream:
    // these tests are of the monitor's pair.
    Scenario finish() {
        devices.watch(nullptr);
        EXPECT_TRUE(live->finish(day_now()));
        live.reset();
        Scenario s = parsed(read_text(file));
        stream.clear();
        std::erase_if(s.events, [&](const scenario::Event& event) {
            const bool of_stream = std::holds_alternative<scenario::DeviceEvent>(event.what) ||
                                   std::holds_alternative<scenario::ControlsEvent>(event.what);
            if (of_stream) {
                stream.push_back(event);
            }
            return of_stream;
        });
        return s;
    }
    std::vector<scenario::Event> stream;
};

void push_text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void push_key(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(LiveRecording, KeysAreRecordedAsTheBufferTakesThem) {
    push_key(SDL_SCANCODE_F2);
    push_text("a\xC3\xA4");
    EXPECT_EQ(devices.poll_key(), keys::f2);
    // Seventeen more characters: the two left and thirteen fill the buffer, the others
    // never reach the program and are not recorded either.
    push_text("bcdefghijklmnopqr");
    devices.poll_key();
    const Scenario s = finish();
    ASSERT_EQ(s.events.size(), 2U);
    EXPECT_EQ(std::get<KeysEvent>(s.events[0].what).keys,
              (std::vector<KeyString>{keys::f2, KeyString::character('a'),
                                      KeyString::character('\x84')}));
    std::vector<KeyString> more;
    for (char c = 'b'; c <= 'n'; ++c) {
        more.push_back(KeyString::character(c));
    }
    EXPECT_EQ(std::get<KeysEvent>(s.events[1].what).keys, more);
    EXPECT_LT(s.events[0].time_us, s.events[1].time_us);
}

TEST_F(LiveRecording, TheDevicesWriteTheLinesOutAsTheProgramGoesOn) {
    // A program that only polls the keyboard after a key: the line reaches the file while
    // the session goes on (within half a second), so a killed program loses at most that.
    push_key(SDL_SCANCODE_F3);
    const std::int64_t taken = rig.clock.now_us();
    devices.poll_key();
    std::string written;
    while (written.find("key F3") == std::string::npos &&
           rig.clock.now_us() < taken + 10 * second_us) {
        devices.poll_key();
        written = read_text(file);
    }
    EXPECT_NE(written.find("key F3\n"), std::string::npos) << written;
}

// A hang-up is POSIX's; Windows's console close comes as a console event instead.
#ifndef _WIN32
TEST_F(LiveRecording, AHangUpEndsTheSessionAsAQuitDoes) {
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
    if (now.sa_handler == SIG_IGN) {
        GTEST_SKIP() << "SIGHUP is ignored here (nohup), and the library leaves it so";
    }
    push_key(SDL_SCANCODE_F3);
    EXPECT_EQ(devices.poll_key(), keys::f3);
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_THROW(devices.poll_key(), ProgramEnd);
    const Scenario s = finish();
    ASSERT_EQ(s.events.size(), 1U);
    EXPECT_GE(s.end_us, s.events[0].time_us);
}
#endif

TEST_F(LiveRecording, AxisCountsAreRecordedWhenTheyChangeAndSilenceWhenTheStickGoes) {
    stick->axis(0, 0);
    stick->axis(1, -32768);
    devices.read_axis(1);
    devices.read_axis(0);
    devices.read_axis(1);
    devices.read_axis(0);
    stick->axis(0, 32767);
    devices.read_axis(1);
    devices.read_axis(0);
    stick.reset();  // unplugged
    devices.read_axis(1);
    devices.read_axis(0);
    devices.read_axis(0);
    const Scenario s = finish();
    std::vector<std::pair<int, std::optional<std::int16_t>>> got;
    for (const auto& event : s.events) {
        const auto& axis = std::get<AxisEvent>(event.what);
        got.emplace_back(axis.axis, axis.silent ? std::nullopt : std::optional(axis.counts[0]));
    }
    const std::vector<std::pair<int, std::optional<std::int16_t>>> want = {
        {1, 0}, {0, 128}, {0, 255}, {1, std::nullopt}, {0, std::nullopt}};
    EXPECT_EQ(got, want);
}

TEST_F(LiveRecording, ButtonChangesKeepTheTimesTheLatchSawAndReplayToTheSameLatch) {
    // A press shorter than a pass with a clock-tick instant inside it: the live latch
    // counts it, and so must the replay of the recording.
    const std::int64_t origin = recorder_origin();
    // A loaded machine may oversleep the press past its tick: each try leaves more room.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const std::int64_t margin_us = 1500 + std::min(attempt, 20) * 500;
        const std::int64_t now = rig.clock.now_us() + 10'000 + margin_us;
        std::int64_t tick = now;
        const std::int64_t instants = tick_instants_before(rig.clock.day_time_us(now) + 1);
        while (tick_instants_before(rig.clock.day_time_us(tick) + 1) == instants) {
            tick += 100;
        }
        rig.clock.sleep_until(tick - margin_us);
        stick->button(0, true);
        const std::int64_t down_from = day_now();
        devices.read_axis(0);
        const std::int64_t down_to = day_now();
        rig.clock.sleep_until(tick + 200);
        stick->button(0, false);
        const std::int64_t up_from = day_now();
        devices.read_axis(0);
        const std::int64_t up_to = day_now();
        if (down_to >= rig.clock.day_time_us(tick)) {
            continue;  // overslept: the press came after its tick
        }
        ASSERT_EQ(devices.button_latched(Button::a), 1);
        const Scenario s = finish();
        // The last two button lines are this try's press (an earlier try's may come
        // before; the axis's count comes with the first read).
        std::vector<std::pair<std::int64_t, ButtonEvent>> presses;
        for (const auto& event : s.events) {
            if (const auto* b = std::get_if<ButtonEvent>(&event.what)) {
                presses.emplace_back(event.time_us, *b);
            }
        }
        ASSERT_GE(presses.size(), 2U);
        presses.erase(presses.begin(), presses.end() - 2);
        std::vector<std::int64_t> times;
        for (const auto& [t, b] : presses) {
            EXPECT_EQ(b.button, 0);
            EXPECT_EQ(b.down, times.empty());
            times.push_back(t);
        }
        // On the day-time line the replay's clock puts each change where the live intake
        // took it (to the microsecond).
        EXPECT_EQ(s.clock_start_us, origin);
        EXPECT_GE(origin + times[0], down_from);
        EXPECT_LE(origin + times[0], down_to);
        EXPECT_GE(origin + times[1], up_from);
        EXPECT_LE(origin + times[1], up_to);

        scripted::ScriptedDevices replay(s);
        while (replay.now_us() < times[0]) {
            replay.button_down(Button::b);
        }
        replay.button_latched(Button::a);  // what earlier tries left
        while (replay.now_us() < times[1] + 10) {
            replay.button_down(Button::b);
        }
        EXPECT_EQ(replay.button_latched(Button::a), 1);
        return;
    }
    FAIL() << "the press never came before its tick";
}

struct LiveRecordingLater : LiveRecording {
    void SetUp() override {}
};

TEST_F(LiveRecordingLater, AButtonHeldWhenTheRecordingStartsIsRecordedAtOnce) {
    stick->button(1, true);
    devices.button_down(Button::b);
    start_recording();
    const Scenario s = finish();
    ASSERT_EQ(s.events.size(), 1U);
    EXPECT_EQ(std::get<ButtonEvent>(s.events[0].what).button, 1);
    EXPECT_TRUE(std::get<ButtonEvent>(s.events[0].what).down);
}

}  // namespace
}  // namespace axisprobe::record
