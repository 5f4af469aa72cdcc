// Joystick A: the SDL joystick (or gamepad) that the device choice picks, with the axes
// and buttons it names, taken when it is there at the start or plugged in later, and
// chosen again when it is unplugged (a stick chosen by place is then waited for, wherever
// it comes back in the list).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "live/device_choice.h"
#include "machine/devices.h"
#include "machine/rumble.h"

namespace axisprobe::sdl {

class JoystickA {
public:
    // Needs SDL's joystick and game-controller subsystems; opens the device the choice
    // picks among those present.
    explicit JoystickA(live::DeviceChoice choice = {});
    ~JoystickA();
    JoystickA(const JoystickA&) = delete;
    JoystickA& operator=(const JoystickA&) = delete;

    // SDL_JOYDEVICEADDED (a device index): taken when no stick is in use, or when the one
    // in use was only the fallback and the new one is preferred. True if taken.
    bool device_added(int device_index);
    // SDL_JOYDEVICEREMOVED (an instance id): when it was the stick in use, the choice is
    // made again among the devices left. True if the stick in use changed.
    bool device_removed(std::int32_t instance_id);

    bool present() const;
    // The window's title for the stick in use (or for none).
    std::string title() const;
    // -1 with no stick.
    std::int32_t instance_id() const;
    // The count 0 to 255 of X (0) or Y (1) as the stick reads now, or nothing with no
    // stick.
    std::optional<std::int16_t> axis_count(int axis) const;
    // A (0) and B (1); up with no stick, or when the stick lacks that button.
    bool button(int index) const;
    // The stick's own number of A (0) or B (1), or -1.
    int button_number(int index) const;

    // The stick in use as the device stream describes it, or null with no stick.
    const StreamDevice* stream_device() const;
    // Tells the watcher every control whose value differs from what it last told (from
    // rest, all 0, after the stick was taken), at this instant. Reads the state SDL holds:
    // the caller updates it first.
    void tell_changes(std::int64_t day_us, DeviceWatcher& watcher);
    // Tells the watcher, as changes at this instant, every control that the stream was
    // told is not at rest: for a watcher that comes in the middle.
    void tell_state(std::int64_t day_us, DeviceWatcher& watcher) const;

    // The motors SDL says the stick has (none with no stick).
    Motors motors() const;
    // Runs the motors of a run for duration_ms (SDL stops them then); false when SDL
    // refused (no such motor, no stick).
    bool rumble(const RumbleRun& run, std::uint32_t duration_ms);

    // (value + 32768) / 256: -32768 reads 0, 0 reads 128, 32767 reads 255.
    static std::int16_t count_of(std::int16_t value) {
        return static_cast<std::int16_t>((value + 32768) / 256);
    }

private:
    struct Stick;

    void choose();
    void open(int device_index, const live::DeviceInfo& device);
    void close();

    live::DeviceChoice choice_;
    std::unique_ptr<Stick> stick_;
};

}  // namespace axisprobe::sdl
