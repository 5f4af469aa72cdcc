// Devices: the keyboard, joystick A, the time-of-day clock and the speaker.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/device_stream.h"
#include "machine/faults.h"
#include "machine/key_string.h"

namespace axisprobe {

enum class Button : std::uint8_t { a = 0, b = 1 };

class Devices {
public:
    virtual ~Devices() = default;

    // The oldest waiting key, or an empty KeyString; never waits.
    virtual KeyString poll_key() = 0;
    // A fresh sample of axis 0 (X) or 1 (Y): a count 0 to 255. An axis that does not
    // answer keeps its previous count (0 before its first answer).
    virtual std::int16_t read_axis(int axis) = 0;
    // 1 while the button is held, else 0.
    virtual std::int16_t button_down(Button button) = 0;
    // 1 if a clock tick saw the button held since the previous query of it, else 0;
    // the query clears the record.
    virtual std::int16_t button_latched(Button button) = 0;
    // Time of day, 0 to 86399.99, truncated to hundredths.
    virtual float seconds_since_midnight() = 0;
    // Waits for a tone still sounding, starts this one and returns at once.
    virtual void tone(int frequency_hz, float duration_ticks) = 0;
    // Waits until no tone is sounding, then sounds the short beep (800 Hz, 250 ms).
    virtual void beep() = 0;

    // Told by the fault handler of every fault it receives, for platforms that log them.
    virtual void fault_seen(FaultKind /*kind*/) {}
};

// Told what a device stream takes in, as it happens, each at its time: microseconds on a
// line that only goes forward (the live devices' day-time line, a scripted run's virtual
// time). Every call does nothing unless overridden, so a watcher takes only what it needs
// and a new kind of input is one more call here.
class DeviceWatcher {
public:
    virtual ~DeviceWatcher() = default;
    // A key the type-ahead took (one that found it full never reaches the program).
    virtual void key_taken(std::int64_t /*t_us*/, KeyString /*key*/) {}
    // The count an axis answered with at a read, or nothing when it did not answer.
    virtual void axis_answered(std::int64_t /*t_us*/, int /*axis*/,
                               std::optional<std::int16_t> /*count*/) {}
    // A fire button's state (0 A, 1 B) as the latch is told it: at a change, and both at
    // the watch's start.
    virtual void button_set(std::int64_t /*t_us*/, int /*button*/, bool /*down*/) {}
    // The time at a device call of the live devices, after what it took in: what a
    // watcher does by the clock (a recorder's writes) follows it.
    virtual void time_passed(std::int64_t /*t_us*/) {}
    // The device stream beside the monitor's pair (device_stream.h): the device in use
    // from this instant on, or none (null); every control reads 0 until it changes, and
    // the host tells at once those that do not rest at 0.
    virtual void device_taken(std::int64_t /*t_us*/, const StreamDevice* /*device*/) {}
    // A control's new value.
    virtual void control_changed(const ControlChange& /*change*/) {}
};

}  // namespace axisprobe
