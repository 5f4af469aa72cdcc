// Joystick A: choosing, opening and reading the stick.
#include "sdl/joystick_a.h"

namespace axisprobe::sdl {

JoystickA::JoystickA() { open_first(); }

JoystickA::~JoystickA() {
    if (stick_ != nullptr) {
        SDL_JoystickClose(stick_);
    }
}

bool JoystickA::open(int device_index) {
    SDL_Joystick* stick = SDL_JoystickOpen(device_index);
    if (stick == nullptr) {
        return false;
    }
    if (SDL_JoystickNumAxes(stick) < 2) {
        SDL_JoystickClose(stick);
        return false;
    }
    stick_ = stick;
    return true;
}

void JoystickA::open_first() {
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count && stick_ == nullptr; ++index) {
        open(index);
    }
}

bool JoystickA::device_added(int device_index) {
    // The devices present at the start are announced too; the one in use is not reopened.
    if (stick_ != nullptr) {
        return false;
    }
    return open(device_index);
}

bool JoystickA::device_removed(SDL_JoystickID instance_id) {
    if (stick_ == nullptr || SDL_JoystickInstanceID(stick_) != instance_id) {
        return false;
    }
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    open_first();
    return true;
}

bool JoystickA::present() const {
    return stick_ != nullptr && SDL_JoystickGetAttached(stick_) == SDL_TRUE;
}

SDL_JoystickID JoystickA::instance_id() const {
    return stick_ == nullptr ? -1 : SDL_JoystickInstanceID(stick_);
}

std::optional<std::int16_t> JoystickA::axis_count(int axis) const {
    // A stick being unplugged reads centred before its removal is announced: no answer.
    if (!present() || axis < 0 || axis > 1) {
        return std::nullopt;
    }
    return count_of(SDL_JoystickGetAxis(stick_, axis));
}

bool JoystickA::button(int index) const {
    return present() && SDL_JoystickGetButton(stick_, index) == 1;
}

}  // namespace axisprobe::sdl
