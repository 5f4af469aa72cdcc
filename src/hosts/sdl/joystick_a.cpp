// Joystick A: choosing, opening and reading the stick.
#include "sdl/joystick_a.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "live/device_words.h"
#include "sdl/joystick_list.h"

namespace axisprobe::sdl {

struct JoystickA::Stick {
    SDL_Joystick* joystick = nullptr;
    std::string name;
    live::Wiring wiring;
    // Taken by the choice's first rule (false: only because nothing preferred was there).
    bool preferred = false;
};

JoystickA::JoystickA(live::DeviceChoice choice) : choice_(std::move(choice)) { choose(); }

JoystickA::~JoystickA() { close(); }

void JoystickA::close() {
    if (stick_ != nullptr) {
        SDL_JoystickClose(stick_->joystick);
        stick_.reset();
    }
}

void JoystickA::open(int device_index, const live::DeviceInfo& device) {
    SDL_Joystick* joystick = SDL_JoystickOpen(device_index);
    if (joystick == nullptr) {
        return;
    }
    close();
    stick_ = std::make_unique<Stick>(Stick{joystick, device.name,
                                           *live::wiring_for(choice_, device),
                                           live::preferred(choice_, device)});
    live::hold_to(choice_, device);
}

void JoystickA::choose() {
    const std::vector<live::DeviceInfo> devices = describe_devices();
    if (const std::optional<std::size_t> index = live::choose_device(choice_, devices)) {
        open(static_cast<int>(*index), devices[*index]);
    }
}

bool JoystickA::device_added(int device_index) {
    // The devices present at the start are announced too; the one in use is not reopened,
    // and one that is in use by the first rule is kept.
    if (stick_ != nullptr &&
        (stick_->preferred || SDL_JoystickGetDeviceInstanceID(device_index) == instance_id())) {
        return false;
    }
    const std::vector<live::DeviceInfo> devices = describe_devices();
    const std::optional<std::size_t> index = live::choose_device(choice_, devices);
    if (!index) {
        return false;
    }
    const int chosen = static_cast<int>(*index);
    const bool better = live::preferred(choice_, devices[*index]);
    if (stick_ != nullptr && (!better || SDL_JoystickGetDeviceInstanceID(chosen) == instance_id())) {
        return false;
    }
    open(chosen, devices[*index]);
    return stick_ != nullptr;
}

bool JoystickA::device_removed(std::int32_t instance_id) {
    if (stick_ == nullptr || SDL_JoystickInstanceID(stick_->joystick) != instance_id) {
        return false;
    }
    close();
    choose();
    return true;
}

std::string JoystickA::title() const {
    if (stick_ == nullptr) {
        return std::string(live::no_stick_title);
    }
    return live::window_title(stick_->name, stick_->wiring);
}

std::string JoystickA::name() const { return stick_ == nullptr ? std::string() : stick_->name; }

bool JoystickA::present() const {
    return stick_ != nullptr && SDL_JoystickGetAttached(stick_->joystick) == SDL_TRUE;
}

std::int32_t JoystickA::instance_id() const {
    return stick_ == nullptr ? -1 : SDL_JoystickInstanceID(stick_->joystick);
}

std::optional<std::int16_t> JoystickA::axis_count(int axis) const {
    // A stick being unplugged reads centred before its removal is announced: no answer.
    if (!present() || axis < 0 || axis > 1) {
        return std::nullopt;
    }
    return count_of(SDL_JoystickGetAxis(stick_->joystick,
                                        stick_->wiring.axes[static_cast<std::size_t>(axis)]));
}

int JoystickA::button_number(int index) const {
    if (stick_ == nullptr || index < 0 || index > 1) {
        return -1;
    }
    return stick_->wiring.buttons[static_cast<std::size_t>(index)];
}

bool JoystickA::button(int index) const {
    const int number = button_number(index);
    return present() && number >= 0 && SDL_JoystickGetButton(stick_->joystick, number) == 1;
}

}  // namespace axisprobe::sdl
