// Joystick A: the first SDL joystick (or gamepad) with at least two axes, taken when it is
// there at the start or plugged in later, and replaced by the next one when unplugged.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace axisprobe::sdl {

class JoystickA {
public:
    // Needs SDL's joystick subsystem; opens the first suitable stick present.
    JoystickA();
    ~JoystickA();
    JoystickA(const JoystickA&) = delete;
    JoystickA& operator=(const JoystickA&) = delete;

    // SDL_JOYDEVICEADDED (a device index): taken when no stick is in use. True if taken.
    bool device_added(int device_index);
    // SDL_JOYDEVICEREMOVED (an instance id): when it was the stick in use, the next
    // suitable one is taken. True if the stick in use changed.
    bool device_removed(SDL_JoystickID instance_id);

    bool present() const;
    // -1 with no stick.
    SDL_JoystickID instance_id() const;
    // The axis's count 0 to 255 as the stick reads now, or nothing with no stick.
    std::optional<std::int16_t> axis_count(int axis) const;
    // Buttons 0 and 1 are A and B; up with no stick.
    bool button(int index) const;

    // (value + 32768) / 256: -32768 reads 0, 0 reads 128, 32767 reads 255.
    static std::int16_t count_of(Sint16 value) {
        return static_cast<std::int16_t>((value + 32768) / 256);
    }

private:
    bool open(int device_index);
    void open_first();

    SDL_Joystick* stick_ = nullptr;
};

}  // namespace axisprobe::sdl
