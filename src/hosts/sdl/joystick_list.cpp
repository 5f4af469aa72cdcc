// The joysticks SDL sees: their controls, their game-controller names, the list.
#include "sdl/joystick_list.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "live/device_words.h"

namespace axisprobe::sdl {

namespace {

// What a binding of the mapping is bound to, or nothing when the name is unbound.
std::optional<live::ControlKind> kind_of(const SDL_GameControllerButtonBind& bind) {
    switch (bind.bindType) {
        case SDL_CONTROLLER_BINDTYPE_AXIS: return live::ControlKind::axis;
        case SDL_CONTROLLER_BINDTYPE_BUTTON: return live::ControlKind::button;
        case SDL_CONTROLLER_BINDTYPE_HAT: return live::ControlKind::hat;
        default: return std::nullopt;
    }
}

// The names of the mapping that SDL binds to one of the joystick's own axes or buttons;
// a name bound to a hat (or to an axis where a button is wanted) cannot be taken, and is
// only noted, so that a choice of it can be told why it does not fit.
void read_bindings(SDL_GameController* controller, live::DeviceInfo& info) {
    for (const std::string_view name : live::controller_axis_names()) {
        const SDL_GameControllerAxis axis =
            SDL_GameControllerGetAxisFromString(std::string(name).c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) {
            continue;
        }
        const SDL_GameControllerButtonBind bind =
            SDL_GameControllerGetBindForAxis(controller, axis);
        if (bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS) {
            info.axis_bindings.push_back({std::string(name), bind.value.axis});
        } else if (const std::optional<live::ControlKind> kind = kind_of(bind)) {
            info.other_bindings.push_back({std::string(name), *kind});
        }
    }
    for (const std::string_view name : live::controller_button_names()) {
        const SDL_GameControllerButton button =
            SDL_GameControllerGetButtonFromString(std::string(name).c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) {
            continue;
        }
        const SDL_GameControllerButtonBind bind =
            SDL_GameControllerGetBindForButton(controller, button);
        if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON) {
            info.button_bindings.push_back({std::string(name), bind.value.button});
        } else if (const std::optional<live::ControlKind> kind = kind_of(bind)) {
            info.other_bindings.push_back({std::string(name), *kind});
        }
    }
}

}  // namespace

live::DeviceInfo describe_device(int device_index) {
    live::DeviceInfo info;
    if (const char* name = SDL_JoystickNameForIndex(device_index)) {
        info.name = name;
    }
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index), guid, sizeof guid);
    info.guid = guid;
    // Opening a device that is open already only counts one more user of it.
    SDL_Joystick* stick = SDL_JoystickOpen(device_index);
    if (stick == nullptr) {
        return info;
    }
    info.axes = std::max(0, SDL_JoystickNumAxes(stick));
    info.buttons = std::max(0, SDL_JoystickNumButtons(stick));
    info.hats = std::max(0, SDL_JoystickNumHats(stick));
    if (SDL_IsGameController(device_index) == SDL_TRUE) {
        info.game_controller = true;
        if (SDL_GameController* controller = SDL_GameControllerOpen(device_index)) {
            read_bindings(controller, info);
            SDL_GameControllerClose(controller);
        }
    }
    SDL_JoystickClose(stick);
    return info;
}

std::vector<live::DeviceInfo> describe_devices() {
    std::vector<live::DeviceInfo> devices;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        devices.push_back(describe_device(index));
    }
    return devices;
}

std::optional<int> write_joystick_list(std::ostream& out, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        reason = SDL_GetError();
        return std::nullopt;
    }
    const std::vector<live::DeviceInfo> devices = describe_devices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        out << live::list_line(static_cast<int>(i), devices[i]) << '\n';
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    return static_cast<int>(devices.size());
}

}  // namespace axisprobe::sdl
