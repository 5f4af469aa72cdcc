// Devices as the live tests describe them: a plain stick by its name, axes and buttons.
#pragma once

#include <string>
#include <utility>

#include "live/device_choice.h"

namespace axisprobe::live::testing {

inline DeviceInfo device(std::string name, int axes, int buttons) {
    DeviceInfo d;
    d.name = std::move(name);
    d.axes = axes;
    d.buttons = buttons;
    return d;
}

}  // namespace axisprobe::live::testing
