// The device rules every live host shares (the desktop window and the page): the
// type-ahead, the emulated game port's timing and its sleep-then-spin wait, the idle
// stages of a key wait, the button latch fed at clock-tick instants, the tone queue and
// the wait for the sounding tone, and how often the window system is asked for events.
// A host gives only its clock, its sleep, its events, its stick and its sound.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machine/button_latch.h"
#include "machine/devices.h"
#include "machine/idle_polls.h"
#include "machine/key_string.h"
#include "machine/type_ahead.h"

namespace axisprobe {

class LiveDevices;

// Joystick A as the host reads it: each axis's count (nothing when it does not answer:
// no stick, or one without that axis) and the two buttons, A first.
struct StickReading {
    std::array<std::optional<std::int16_t>, 2> counts{};
    std::array<bool, 2> buttons{false, false};
};

// What a live host gives the shared rules. Every call comes from the program's thread.
class LiveHost {
public:
    virtual ~LiveHost() = default;

    // Microseconds on the host's steady clock; never goes back.
    virtual std::int64_t now_us() = 0;
    // Returns once now_us() has reached deadline_us, or a little later (a sleep wakes
    // late); the host may use the time (a picture that falls due is presented).
    virtual void sleep_until(std::int64_t deadline_us) = 0;
    // An idle wait between two polls of a loop that waits for a key or for the clock: the
    // host may end it early when input comes. By default a sleep like any other.
    virtual void rest_until(std::int64_t deadline_us) { sleep_until(deadline_us); }
    // At every device call: hands the keys that came to devices.take_key and does the
    // host's own chores; asks the window system for new events only when ask_system is
    // true. May end the program by throwing ProgramEnd.
    virtual void pump_events(LiveDevices& devices, bool ask_system) = 0;
    // Joystick A now; fresh (an axis read) asks the device for a new reading first.
    virtual StickReading read_stick(bool fresh) = 0;
    // A square wave of frequency_hz (0 or less: a rest) from start_us on the host's clock,
    // now or later, for duration_us. Returns at once.
    virtual void start_sound(int frequency_hz, std::int64_t start_us, std::int64_t duration_us) = 0;
    // The local time of day in microseconds since midnight.
    virtual std::int64_t time_of_day_us() = 0;
};

// What differs between the hosts' clocks and idle waits.
struct LiveTiming {
    // The port's wait sleeps until a stretch before its deadline and spins the rest; the
    // stretch follows the sleeps' lateness between these bounds. A clock whose sleeps end
    // on time (the page's paced clock) spins 0.
    std::int64_t least_spin_us = 2;
    std::int64_t most_spin_us = 100;
    // A deeper idle stage after IdlePolls' own (0 polls: none).
    int deep_idle_polls = 0;
    std::int64_t deep_idle_wait_us = 0;
};

class LiveDevices : public Devices {
public:
    // The window system is asked for events at most this often: a pass makes about ten
    // device calls in 1 to 3 ms, and a key or a closed window is seen within 2 ms.
    static constexpr std::int64_t pump_interval_us = 2000;
    // While a loop only waits for a key, less often still: a key still shows within a few
    // milliseconds, and the wait costs less.
    static constexpr std::int64_t idle_pump_interval_us = 4000;

    // day_start_us: the instant on the day-time line (microseconds since the local midnight
    // of the day the run started) at which the host's clock read 0. The clock-tick
    // instants of the latch are counted on that line, so a change of the wall clock moves
    // none. Calls nothing of the host until the first device call.
    LiveDevices(LiveHost& host, std::int64_t day_start_us, LiveTiming timing = {});

    KeyString poll_key() final;
    std::int16_t read_axis(int axis) final;
    std::int16_t button_down(Button button) final;
    std::int16_t button_latched(Button button) final;
    float seconds_since_midnight() final;
    void tone(int frequency_hz, float duration_ticks) final;
    void beep() final;

    // From the host's pump (or a key event of its own): a key into the type-ahead. False
    // when the buffer was full and the key is dropped.
    bool take_key(KeyString key);

    // From now on the watcher is told what is taken in, on the day-time line, the buttons'
    // states at once, and the time at every call; null stops it.
    void watch(DeviceWatcher* watcher);

    std::int64_t day_time_us(std::int64_t host_us) const { return day_start_us_ + host_us; }
    // The watcher told now (null: none), and the instant of the intake under way: a host
    // that tells the watcher more of the stream (every control of the device) tells it
    // at that instant, among the keys and buttons of the same intake.
    DeviceWatcher* watcher() const { return watcher_; }
    std::int64_t intake_day_us() const { return intake_day_us_; }
    // The stretch the port's wait spins now, learnt from its sleeps so far.
    std::int64_t spin_now_us() const { return spin_us_; }

private:
    // At the start of every call: the host's events and the stick (a fresh reading when
    // fresh_stick), the latch fed with the buttons' changes.
    void service(std::int64_t max_age_us, bool fresh_stick = false);
    void idle_wait();
    void port_wait(std::int64_t deadline_us);
    void sound(int frequency_hz, std::int64_t duration_us);

    LiveHost& host_;
    std::int64_t day_start_us_;
    LiveTiming timing_;
    TypeAhead keys_;
    StickReading stick_;
    std::array<std::int16_t, 2> counts_{0, 0};
    std::array<ButtonLatch, 2> latches_;
    IdlePolls idle_;
    std::int64_t spin_us_;
    std::int64_t last_ask_us_ = 0;
    bool asked_once_ = false;
    std::int64_t intake_day_us_ = 0;
    std::int64_t sounding_until_us_ = 0;
    DeviceWatcher* watcher_ = nullptr;
};

}  // namespace axisprobe
