// The desktop's devices: the live device rules fed by SDL: the keyboard and the window's
// events, joystick A, the clock and the speaker. Every call first takes the events
// waiting (and lets the display present when due); after the window was closed or a quit
// signal came (SIGINT, SIGTERM, SIGHUP), the next call ends the program.
#pragma once

#include <cstdint>
#include <memory>

#include "live/device_choice.h"
#include "machine/live_devices.h"
#include "sdl/joystick_a.h"
#include "sdl/live_clock.h"

namespace axisprobe::sdl {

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

    const JoystickA& joystick() const { return stick_; }
    // False when SDL has no audio output: the tones are silent and keep their timing.
    bool audible() const;

private:
    // The intake of SDL's events, which this header does not show.
    struct Intake;

    // Names the stick in use in the window's title.
    void show_stick();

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
    bool quit_ = false;
};

}  // namespace axisprobe::sdl
