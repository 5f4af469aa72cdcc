// The joysticks SDL sees, described for the device choice and listed for --list.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "live/device_choice.h"

namespace axisprobe::sdl {

// Needs SDL's joystick and game-controller subsystems. A device that cannot be opened is
// described with no axes, so that nothing takes it.
live::DeviceInfo describe_device(int device_index);
std::vector<live::DeviceInfo> describe_devices();

// Starts SDL's joystick subsystems (without video, so no window and no display is
// needed), writes one line a device and stops them again. Returns how many devices were
// listed, or nothing when SDL could not start them (its reason then in reason).
std::optional<int> write_joystick_list(std::ostream& out, std::string& reason);

}  // namespace axisprobe::sdl
