// The desktop's device stream and devices window against SDL's virtual joystick: a pad of
// 6 axes, a hat and 15 buttons moved control by control, the window's picture drawn from
// what the stream told, F12 and the window's close, hot-plug while it is open, and the
// motors run from the window's keys and by the scripted check.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine/devices_picture.h"
#include "sdl/devices_window.h"
#include "sdl/joystick_a.h"
#include "sdl/rumble_check.h"
#include "sdl/sdl_devices.h"
#include "sdl_rig.h"

namespace axisprobe::sdl {
namespace {

using testing::MotorCall;
using testing::SdlRig;
using testing::StickShape;
using testing::VirtualStick;

constexpr StickShape pad_shape{"test pad", 6, 15, 1, SDL_JOYSTICK_TYPE_GAMECONTROLLER, true, true};

// What the stream told, kept whole, and fed to a meter of its own.
struct StreamLog final : DeviceWatcher {
    void device_taken(std::int64_t day_us, const StreamDevice* device) override {
        devices.push_back(device ? device->name : std::string("none"));
        meter.device_taken(day_us, device);
    }
    void control_changed(const ControlChange& change) override {
        changes.push_back(change);
        meter.control_changed(change);
    }
    std::vector<std::string> devices;
    std::vector<ControlChange> changes;
    DeviceMeter meter;
};

void push_key(SDL_Scancode scancode, std::uint32_t window_id) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window_id;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

void push_text(const char* text, std::uint32_t window_id) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window_id;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
}

// Device calls until the window has presented what it now shows (a present waits for its
// refresh interval), at most a second.
void until_shown(SdlDevices& devices, const std::function<bool()>& shown) {
    for (int i = 0; i < 1000 && !shown(); ++i) {
        devices.read_axis(0);
    }
}

TEST(DeviceStream, EveryControlIsToldAndTheWindowShowsWhatTheStreamSays) {
    SdlRig rig;
    VirtualStick stick(pad_shape);
    stick.map_as_controller("leftx:a0,lefty:a1,a:b0,b:b1,start:b6");
    SdlDevices devices(rig.clock, nullptr);
    StreamLog log;
    devices.watch(&log);
    std::string reason;
    ASSERT_TRUE(devices.open_devices_window(reason)) << reason;
    // The watcher is told the device at the first intake after it came, with the pad's
    // triggers, which rest at their low end.
    devices.read_axis(0);
    ASSERT_EQ(log.devices, std::vector<std::string>{"test pad"});
    const StreamDevice& told = *log.meter.device();
    EXPECT_EQ(told.axes(), 6);
    EXPECT_EQ(told.hats, 1);
    EXPECT_EQ(told.buttons(), 15);
    EXPECT_TRUE(told.game_controller);
    EXPECT_EQ(told.guid.size(), 32U);
    EXPECT_EQ(told.axis_names[1], "lefty");
    EXPECT_EQ(told.button_names[6], "start");
    EXPECT_EQ(told.monitor_axes, (std::array<int, 2>{0, 1}));

    ASSERT_EQ(log.changes.size(), 2U);
    EXPECT_EQ(log.changes[0].number, 4);
    EXPECT_EQ(log.changes[1].value, -32768);
    log.changes.clear();

    // Each control in turn, each at a value of its own, told once at its change.
    std::vector<ControlChange> expected;
    for (int n = 0; n < 6; ++n) {
        const auto value = static_cast<Sint16>(-32768 + 9001 * n + 17);
        stick.axis(n, value);
        devices.read_axis(0);
        expected.push_back({0, ControlKind::axis, n, value, 0});
    }
    stick.hat(0, SDL_HAT_LEFTDOWN);
    devices.read_axis(0);
    expected.push_back({0, ControlKind::hat, 0, SDL_HAT_LEFTDOWN, 0});
    for (int n = 0; n < 15; ++n) {
        stick.button(n, true);
        devices.read_axis(0);
        expected.push_back({0, ControlKind::button, n, 1, 0});
    }
    devices.read_axis(0);  // nothing new: nothing told
    ASSERT_EQ(log.changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ControlChange got = log.changes[i];
        EXPECT_GT(got.day_us, i == 0 ? 0 : log.changes[i - 1].day_us);
        got.day_us = 0;
        EXPECT_EQ(got, expected[i]) << i;
    }

    // The window draws what the stream told.
    const DevicesWindow& window = *devices.devices_window();
    until_shown(devices,
                [&] { return window.shown().pixels == devices_picture(log.meter).pixels; });
    EXPECT_EQ(window.shown().pixels, devices_picture(log.meter).pixels);
    EXPECT_TRUE(window.meter().button(14));
    EXPECT_EQ(window.meter().hat(0), SDL_HAT_LEFTDOWN);

    // A watcher that comes later is told the controls that are not at rest.
    StreamLog later;
    devices.watch(&later);
    devices.read_axis(0);
    EXPECT_EQ(later.changes.size(), 6U + 1U + 15U);
    EXPECT_EQ(later.meter.axis(5).value, log.meter.axis(5).value);
}

TEST(DevicesWindow, F12OpensAndClosesItAndNeverReachesTheProgram) {
    SdlRig rig;
    VirtualStick stick(pad_shape);
    SdlDevices devices(rig.clock, nullptr);
    push_key(SDL_SCANCODE_F12, 0);
    EXPECT_TRUE(devices.poll_key().empty());
    ASSERT_NE(devices.devices_window(), nullptr);
    const std::uint32_t id = devices.devices_window()->window_id();
    // Keys in the devices window are its own; the program's window still gets its keys.
    push_key(SDL_SCANCODE_F1, id);
    push_text("x", id);
    EXPECT_TRUE(devices.poll_key().empty());
    push_key(SDL_SCANCODE_F1, 0);
    EXPECT_EQ(devices.poll_key(), keys::f1);
    push_key(SDL_SCANCODE_F12, id);
    EXPECT_TRUE(devices.poll_key().empty());
    EXPECT_EQ(devices.devices_window(), nullptr);
    // Closing the devices window leaves the program running.
    push_key(SDL_SCANCODE_F12, 0);
    devices.poll_key();
    ASSERT_NE(devices.devices_window(), nullptr);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = devices.devices_window()->window_id();
    SDL_PushEvent(&close);
    EXPECT_NO_THROW(devices.poll_key());
    EXPECT_EQ(devices.devices_window(), nullptr);
    EXPECT_NO_THROW(devices.read_axis(0));
}

TEST(DevicesWindow, FollowsHotPlugAndSaysNoJoystick) {
    SdlRig rig;
    SdlDevices devices(rig.clock, nullptr);
    std::string reason;
    ASSERT_TRUE(devices.open_devices_window(reason)) << reason;
    const DevicesWindow& window = *devices.devices_window();
    EXPECT_EQ(window.meter().device(), nullptr);
    DeviceMeter none;
    until_shown(devices, [&] { return window.presents() > 0; });
    EXPECT_EQ(window.shown().pixels, devices_picture(none).pixels);
    {
        VirtualStick stick(pad_shape);
        until_shown(devices, [&] { return window.meter().device() != nullptr; });
        ASSERT_NE(window.meter().device(), nullptr);
        EXPECT_EQ(window.meter().device()->name, "test pad");
        stick.button(2, true);
        until_shown(devices, [&] { return window.meter().button(2); });
        EXPECT_TRUE(window.meter().button(2));
    }
    until_shown(devices, [&] { return window.meter().device() == nullptr; });
    EXPECT_EQ(window.meter().device(), nullptr);
    until_shown(devices, [&] { return window.shown().pixels == devices_picture(none).pixels; });
    EXPECT_EQ(window.shown().pixels, devices_picture(none).pixels);
}

TEST(Rumble, TheWindowsKeysAndTheCheckReachTheMotorsWithTheStrengthsAsked) {
    SdlRig rig;
    VirtualStick stick(pad_shape);
    {
        JoystickA joystick;
        std::ostringstream out;
        ASSERT_TRUE(check_motors(joystick, out, [](std::int64_t) {}));
        EXPECT_EQ(out.str(),
                  "low-frequency motor at 25 %\nlow-frequency motor at 50 %\n"
                  "low-frequency motor at 100 %\nhigh-frequency motor at 25 %\n"
                  "high-frequency motor at 50 %\nhigh-frequency motor at 100 %\n"
                  "both motors at 25 %\nboth motors at 50 %\nboth motors at 100 %\n"
                  "trigger motors at 25 %\ntrigger motors at 50 %\ntrigger motors at 100 %\n");
        const std::vector<MotorCall> expected = {
            {'r', 16383, 0},     {'r', 32767, 0},     {'r', 65535, 0},     {'r', 0, 16383},
            {'r', 0, 32767},     {'r', 0, 65535},     {'r', 16383, 16383}, {'r', 32767, 32767},
            {'r', 65535, 65535}, {'t', 16383, 16383}, {'t', 32767, 32767}, {'t', 65535, 65535},
            {'r', 0, 0},         {'t', 0, 0}};
        EXPECT_EQ(stick.motor_calls, expected);
    }
    stick.motor_calls.clear();
    SdlDevices devices(rig.clock, nullptr);
    std::string reason;
    ASSERT_TRUE(devices.open_devices_window(reason)) << reason;
    const DevicesWindow& window = *devices.devices_window();
    push_text("2", window.window_id());
    devices.poll_key();
    until_shown(devices, [&] { return !stick.motor_calls.empty(); });
    ASSERT_FALSE(stick.motor_calls.empty());
    EXPECT_EQ(stick.motor_calls.front(), (MotorCall{'r', 0, 16383}));
    EXPECT_EQ(window.rumble_line(rig.clock.now_us()), "high-frequency motor at 25 %");
    push_text("0", window.window_id());
    devices.poll_key();
    EXPECT_EQ(stick.motor_calls.back(), (MotorCall{'r', 0, 0}));
    EXPECT_EQ(window.rumble_line(rig.clock.now_us()), "");
}

TEST(Rumble, ADeviceWithoutMotorsIsToldSo) {
    SdlRig rig;
    VirtualStick stick(StickShape{"no motors", 2, 2, 0});
    JoystickA joystick;
    std::ostringstream out;
    ASSERT_TRUE(check_motors(joystick, out, [](std::int64_t) {}));
    EXPECT_EQ(out.str(), "this device has no motors\n");

    SdlDevices devices(rig.clock, nullptr);
    std::string reason;
    ASSERT_TRUE(devices.open_devices_window(reason)) << reason;
    push_text("3", devices.devices_window()->window_id());
    devices.poll_key();
    EXPECT_EQ(devices.devices_window()->rumble_line(rig.clock.now_us()),
              "this device has no motors");
}

}  // namespace
}  // namespace axisprobe::sdl
