// The desktop's devices: the live device rules fed by SDL: the keyboard and the window's
// events, joystick A, the clock and the speaker. Every call first takes the events
// waiting (and lets the display present when due); after the window was closed or a quit
// signal came (SIGINT, SIGTERM, SIGHUP), the next call ends the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "live/device_choice.h"
#include "machine/device_stream.h"
#include "machine/live_devices.h"
#include "sdl/joystick_a.h"
#include "sdl/live_clock.h"

namespace axisprobe::sdl {

class DevicesWindow;
class SdlDisplay;
class Speaker;

class SdlDevices final : private LiveHost, public LiveDevices {
public:
    // Needs SDL's joystick subsystem (and video for the keyboard). The display may be null.
    // The choice says which joystick is joystick A.
    SdlDevices(const LiveClock& clock, SdlDisplay* display, live::DeviceChoice choice = {});
    ~SdlDevices() override;
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;

    // The desktop's idle stages: after the live rules' own, a wait that has gone on for
    // about a second (a title or exit screen left alone) sleeps longer still: each
    // wake-up costs the system more than the sleep saves a person, and a key still shows
    // within one refresh of a 60 Hz display. Its sleeps wake up to 100 us late.
    static constexpr LiveTiming timing{2, 100, 1000, 16000};

    // Where a change of stick that the title cannot show is told (another stick of the
    // same name and wiring taken in place of the one unplugged): a line without the
    // program's name.
    void tell_to(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }

    // Beside the monitor's pair, the watcher (watch()) is told the device stream: the
    // device in use (and its controls that are not at rest) once it watches, then every
    // change of every control at the intake that saw it, and every change of device.

    // The devices window beside the monitor's (F12 in either window opens and closes it,
    // and the key never reaches the program). Opening it again keeps the one open; false
    // when no window can be made (the reason then in reason).
    bool open_devices_window(std::string& reason);
    void close_devices_window();
    // The window while it is open, else null.
    const DevicesWindow* devices_window() const { return window_.get(); }

    const JoystickA& joystick() const { return stick_; }
    // False when SDL has no audio output: the tones are silent and keep their timing.
    bool audible() const;

private:
    // The intake of SDL's events, which this header does not show.
    struct Intake;
    // Tells the stream to the window and the watcher, whichever are there.
    struct StreamFanOut final : DeviceWatcher {
        explicit StreamFanOut(SdlDevices& d) : devices(d) {}
        void device_taken(std::int64_t day_us, const StreamDevice* device) override;
        void control_changed(const ControlChange& change) override;
        SdlDevices& devices;
    };

    // Names the stick in use in the window's title, tells the stream of it, and tells a
    // swap the title cannot show.
    void show_stick();
    void toggle_devices_window();
    void present_devices_window(std::int64_t now_us);
    bool in_devices_window(std::uint32_t window_id) const;
    // The stick's new values, to the stream's watchers (when there are any); a watcher
    // new since the last time is told the device first.
    void tell_stream();
    // The device in use (or none) to one watcher, with what its controls read.
    void tell_device(DeviceWatcher& watcher, std::int64_t day_us);

    std::int64_t now_us() override { return clock_.now_us(); }
    void sleep_until(std::int64_t deadline_us) override;
    void pump_events(LiveDevices& devices, bool ask_system) override;
    StickReading read_stick(bool fresh) override;
    void start_sound(int frequency_hz, std::int64_t start_us, std::int64_t duration_us) override;
    std::int64_t time_of_day_us() override { return LiveClock::local_time_of_day_us(); }

    const LiveClock& clock_;
    SdlDisplay* display_;
    JoystickA stick_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<DevicesWindow> window_;
    DeviceWatcher* told_ = nullptr;    // the watcher the device was told to
    std::int64_t window_cost_us_ = 0;  // how long the devices window's last present took
    StreamFanOut fan_out_{*this};
    bool quit_ = false;
    std::function<void(const std::string&)> tell_;
    std::int32_t shown_id_ = -1;  // the stick the title last named
    std::string shown_title_;
};

}  // namespace axisprobe::sdl
