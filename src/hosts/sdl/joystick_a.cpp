// Joystick A: choosing, opening and reading the stick.
#include "sdl/joystick_a.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "live/device_words.h"
#include "sdl/joystick_list.h"

namespace axisprobe::sdl {

// Everything that belongs to one opened device. It exists only while a device is open, so a null
// stick_ means that there is none.
struct JoystickA::Stick {
    SDL_Joystick* joystick = nullptr;
    std::string name;
    live::Wiring wiring;
    // Taken by the choice's first rule (false: only because nothing preferred was there).
    bool preferred = false;
    StreamDevice stream;
    // What the stream was last told of each control.
    std::vector<std::int32_t> axes;
    std::vector<std::uint8_t> hats;
    std::vector<std::uint8_t> buttons;
};

namespace {

// Builds the description that watchers get. The name lists are sized by the device's own counts,
// so a control without a binding keeps an empty name at its number.
StreamDevice stream_device_of(const live::DeviceInfo& device, const live::Wiring& wiring) {
    StreamDevice stream;
    stream.name = device.name;
    stream.guid = device.guid;
    stream.game_controller = device.game_controller;
    stream.axis_names.resize(static_cast<std::size_t>(device.axes));
    stream.button_names.resize(static_cast<std::size_t>(device.buttons));
    const auto name = [](std::vector<std::string>& names, const live::Binding& binding) {
        // A binding whose number is negative or beyond the device's count is dropped, which keeps
        // the write inside the list.
        if (binding.number >= 0 && static_cast<std::size_t>(binding.number) < names.size()) {
            names[static_cast<std::size_t>(binding.number)] = binding.name;
        }
    };
    for (const live::Binding& binding : device.axis_bindings) {
        name(stream.axis_names, binding);
    }
    for (const live::Binding& binding : device.button_bindings) {
        name(stream.button_names, binding);
    }
    stream.hats = device.hats;
    stream.analogue.assign(static_cast<std::size_t>(device.buttons), false);
    stream.monitor_axes = wiring.axes;
    stream.monitor_buttons = wiring.buttons;
    return stream;
}

}  // namespace

// Finding no device is not an error: stick_ stays null and device_added may fill it later.
JoystickA::JoystickA(live::DeviceChoice choice) : choice_(std::move(choice)) { choose(); }

JoystickA::~JoystickA() { close(); }

// Does nothing without a stick, so open and the destructor call it unconditionally.
void JoystickA::close() {
    if (stick_ != nullptr) {
        SDL_JoystickClose(stick_->joystick);
        stick_.reset();
    }
}

void JoystickA::open(int device_index, const live::DeviceInfo& device) {
    // The new device is opened before the old one is closed, so a failure leaves the stick in use
    // as it was.
    SDL_Joystick* joystick = SDL_JoystickOpen(device_index);
    if (joystick == nullptr) {
        return;
    }
    close();
    // Dereferenced without a check, so open may only be given a device that has a wiring under the
    // choice. Both callers pass one that choose_device picked.
    const live::Wiring wiring = *live::wiring_for(choice_, device);
    stick_ = std::make_unique<Stick>(Stick{joystick,
                                           device.name,
                                           wiring,
                                           live::preferred(choice_, device),
                                           stream_device_of(device, wiring),
                                           {},
                                           {},
                                           {}});
    // The remembered values start at 0, so the first tell_changes reports just the controls that
    // are away from 0.
    stick_->axes.assign(static_cast<std::size_t>(device.axes), 0);
    stick_->hats.assign(static_cast<std::size_t>(device.hats), 0);
    stick_->buttons.assign(static_cast<std::size_t>(device.buttons), 0);
    // Comes last, so the wiring and the preferred flag above are judged by the choice as it stood
    // before this call.
    live::hold_to(choice_, device);
}

void JoystickA::choose() {
    const std::vector<live::DeviceInfo> devices = describe_devices();
    // The position in the list is passed on as SDL's device index, so describe_devices must list
    // the devices in SDL's order without gaps.
    if (const std::optional<std::size_t> index = live::choose_device(choice_, devices)) {
        open(static_cast<int>(*index), devices[*index]);
    }
}

// The new device only prompts a fresh choice among all devices present; the one that gets opened
// may be another.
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
    // A stick taken for want of a preferred one gives way only to a different device that is
    // preferred. Without a stick, whatever was chosen is opened.
    if (stick_ != nullptr &&
        (!better || SDL_JoystickGetDeviceInstanceID(chosen) == instance_id())) {
        return false;
    }
    open(chosen, devices[*index]);
    return stick_ != nullptr;
}

bool JoystickA::device_removed(std::int32_t instance_id) {
    // SDL announces a removal by instance id, not by the device index used for opening, and
    // removals of other devices are ignored here.
    if (stick_ == nullptr || SDL_JoystickInstanceID(stick_->joystick) != instance_id) {
        return false;
    }
    // The old stick is dropped first, so a failed choice leaves none. The result is true either
    // way, as the stick that was in use has gone.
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
    // The null test must come first, since the SDL call needs the open joystick.
    return stick_ != nullptr && SDL_JoystickGetAttached(stick_->joystick) == SDL_TRUE;
}

std::int32_t JoystickA::instance_id() const {
    // SDL gives no device the id -1, so without a stick this matches no real one.
    return stick_ == nullptr ? -1 : SDL_JoystickInstanceID(stick_->joystick);
}

std::optional<std::int16_t> JoystickA::axis_count(int axis) const {
    // A stick being unplugged reads centred before its removal is announced: no answer.
    if (!present() || axis < 0 || axis > 1) {
        return std::nullopt;
    }
    // The wiring maps the two monitor axes to the device's own: with axes 2 and 3 wired, axis 1
    // reads SDL axis 3.
    return count_of(
        SDL_JoystickGetAxis(stick_->joystick, stick_->wiring.axes[static_cast<std::size_t>(axis)]));
}

// Gives the device's own button number, or -1 without a stick or for an index other than 0 and 1.
// It does not ask whether the stick is still attached.
int JoystickA::button_number(int index) const {
    if (stick_ == nullptr || index < 0 || index > 1) {
        return -1;
    }
    return stick_->wiring.buttons[static_cast<std::size_t>(index)];
}

bool JoystickA::button(int index) const {
    const int number = button_number(index);
    // A negative number stands for no button and reads as not pressed.
    return present() && number >= 0 && SDL_JoystickGetButton(stick_->joystick, number) == 1;
}

const StreamDevice* JoystickA::stream_device() const {
    return stick_ == nullptr ? nullptr : &stick_->stream;
}

// Polls every control and tells the watcher what differs from the last telling. A press and
// release that both fall between two calls goes unnoticed.
void JoystickA::tell_changes(std::int64_t day_us, DeviceWatcher& watcher) {
    if (!present()) {
        return;
    }
    SDL_Joystick* const joystick = stick_->joystick;
    // One hold of SDL's joystick lock for the whole reading, not one a control.
    SDL_LockJoysticks();
    const auto tell = [&](auto& told, ControlKind kind, auto read) {
        for (std::size_t n = 0; n < told.size(); ++n) {
            const auto value = read(static_cast<int>(n));
            if (value != told[n]) {
                // The new value is remembered as it is told, so a control that holds still is told
                // once. A return to 0 counts as a change too.
                told[n] = value;
                watcher.control_changed({day_us, kind, static_cast<int>(n), value, 0});
            }
        }
    };
    tell(stick_->axes, ControlKind::axis,
         [&](int n) { return std::int32_t{SDL_JoystickGetAxis(joystick, n)}; });
    tell(stick_->hats, ControlKind::hat,
         [&](int n) { return static_cast<std::uint8_t>(SDL_JoystickGetHat(joystick, n)); });
    tell(stick_->buttons, ControlKind::button,
         [&](int n) { return static_cast<std::uint8_t>(SDL_JoystickGetButton(joystick, n)); });
    // Every path after the lock must reach this line; an early return added above would leave
    // SDL's joysticks locked.
    SDL_UnlockJoysticks();
}

// Brings a watcher up to date from the remembered values, without reading the device or altering
// them. Controls at 0 are left out, so the watcher must take an untold control to be at 0: axes 0
// and -300 give one change, number 1 with -300.
void JoystickA::tell_state(std::int64_t day_us, DeviceWatcher& watcher) const {
    if (stick_ == nullptr) {
        return;
    }
    const auto tell = [&](const auto& told, ControlKind kind) {
        for (std::size_t n = 0; n < told.size(); ++n) {
            if (told[n] != 0) {
                watcher.control_changed({day_us, kind, static_cast<int>(n), told[n], 0});
            }
        }
    };
    tell(stick_->axes, ControlKind::axis);
    tell(stick_->hats, ControlKind::hat);
    tell(stick_->buttons, ControlKind::button);
}

Motors JoystickA::motors() const {
    if (!present()) {
        return {};
    }
    // SDL reports the main motors and the trigger motors separately, and a stick may have one
    // without the other.
    return {SDL_JoystickHasRumble(stick_->joystick) == SDL_TRUE,
            SDL_JoystickHasRumbleTriggers(stick_->joystick) == SDL_TRUE};
}

bool JoystickA::rumble(const RumbleRun& run, std::uint32_t duration_ms) {
    if (!present()) {
        return false;
    }
    // The pair's order follows the SDL call that gets it: left then right for the triggers, low
    // then high frequency for the main motors.
    const MotorPair pair = motor_pair(run);
    if (run.motor == Motor::triggers) {
        return SDL_JoystickRumbleTriggers(stick_->joystick, pair.first, pair.second, duration_ms) ==
               0;
    }
    // SDL returns 0 on success, so false means that the stick did not take the run; the devices
    // window then says so in its line.
    return SDL_JoystickRumble(stick_->joystick, pair.first, pair.second, duration_ms) == 0;
}

}  // namespace axisprobe::sdl
