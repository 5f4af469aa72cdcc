// The live devices: keyboard, joystick A through the emulated game port, the clock, the
// button latch and the speaker, all fed by SDL's events. Every call first takes the events
// waiting (and lets the display present when due); after the window was closed or a quit
// signal came (SIGINT, SIGTERM, SIGHUP), the next call ends the program.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "live/device_choice.h"
#include "machine/button_latch.h"
#include "machine/devices.h"
#include "machine/idle_polls.h"
#include "machine/type_ahead.h"
#include "sdl/joystick_a.h"
#include "sdl/live_clock.h"

namespace axisprobe::record {
class Recorder;
}

namespace axisprobe::sdl {

class SdlDisplay;
class Speaker;

class SdlDevices : public Devices {
public:
    // Needs SDL's joystick subsystem (and video for the keyboard). The display may be null.
    // The choice says which joystick is joystick A.
    SdlDevices(const LiveClock& clock, SdlDisplay* display, live::DeviceChoice choice = {});
    ~SdlDevices() override;
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;

    KeyString poll_key() override;
    std::int16_t read_axis(int axis) override;
    std::int16_t button_down(Button button) override;
    std::int16_t button_latched(Button button) override;
    float seconds_since_midnight() override;
    void tone(int frequency_hz, float duration_ticks) override;
    void beep() override;

    // Takes every waiting SDL event and presents when due; throws ProgramEnd once a quit
    // has come. SDL is asked for new events (and the stick is read afresh) when it was
    // last asked at least max_age_us ago.
    void service(std::int64_t max_age_us = pump_interval_us);
    // A long run of key polls and clock reads with nothing else between may sleep a little.
    void idle_wait();

    // Asking SDL for the window's events costs a few system calls; a pass makes about ten
    // device calls in 1 to 3 ms, and a key or a closed window is seen within 2 ms. The
    // stick is read afresh at every axis read, whatever this says.
    static constexpr std::int64_t pump_interval_us = 2000;
    // While a loop only waits for a key, SDL is asked less often: a key still shows within
    // a few milliseconds, and the wait costs less.
    static constexpr std::int64_t idle_pump_interval_us = 4000;

    // The emulated game port: an axis answers after 500 us + 2 us per count, and one that
    // does not answer holds the port for the whole sampling window.

    // A wait that has gone on for about a second (a title or exit screen left alone)
    // sleeps longer still: each wake-up costs the system more than the sleep saves a
    // person, and a key still shows within one refresh of a 60 Hz display.
    static constexpr int deep_idle_polls = 1000;
    static constexpr std::int64_t deep_idle_wait_us = 16000;

    // From now on the recorder is told every key taken in, every count an axis answers
    // with (or its silence) and every button change, at the times the latch sees them;
    // the buttons' states at once. Null stops it.
    void record_to(record::Recorder* recorder);

    const JoystickA& joystick() const { return stick_; }
    bool audible() const;

private:
    // The intake of SDL's events, which this header does not show.
    struct Intake;

    void stick_changed(std::int64_t day_time_us);
    void take_key(KeyString key, std::int64_t day_time_us);
    void set_button(std::size_t button, std::int64_t day_time_us, bool down);
    void port_wait(std::int64_t deadline_us);

    const LiveClock& clock_;
    SdlDisplay* display_;
    TypeAhead keys_;
    JoystickA stick_;
    std::array<std::int16_t, 2> counts_{0, 0};
    std::array<ButtonLatch, 2> latches_;
    std::unique_ptr<Speaker> speaker_;
    IdlePolls idle_{deep_idle_polls, deep_idle_wait_us};
    std::int64_t last_pump_us_ = -pump_interval_us;
    bool quit_ = false;
    record::Recorder* recorder_ = nullptr;
};

}  // namespace axisprobe::sdl
