// The devices window's picture: the device in use with every control, its report rate and
// each axis's resolution, drawn with the program's 8 x 8 font and sixteen colours, for the
// desktop's window, the replay's devices.png and the page alike.
#pragma once

#include <string_view>

#include "machine/device_meter.h"
#include "machine/image.h"

namespace axisprobe {

inline constexpr int devices_picture_width = 640;
inline constexpr int devices_picture_height = 480;
inline constexpr std::string_view no_joystick_text = "no joystick";

// rumble_line: what the motors do now (empty: the keys that run them).
Image devices_picture(const DeviceMeter& meter, std::string_view rumble_line = {});

// The figures in words, as the picture prints them: "125.0 Hz (119.0 to 131.6)" or
// "move a control", and "step 1, 4312 values".
std::string rate_text(const ReportRate& rate);
std::string resolution_text(const AxisSeen& axis);

}  // namespace axisprobe
