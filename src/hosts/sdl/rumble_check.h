// The scripted check of a joystick's motors (--rumble): each motor it has, at each
// strength for a second, a line saying which runs, and a line for the motors it lacks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "live/device_choice.h"

namespace axisprobe::sdl {

class JoystickA;

// Runs the check on the stick in use, waiting with wait(microseconds) between the runs.
// Returns false when there is no stick.
bool check_motors(JoystickA& stick, std::ostream& out,
                  const std::function<void(std::int64_t)>& wait);

// Starts SDL's joystick subsystems (no window is needed), takes the joystick the choice
// picks and runs the check on it in real time. Nothing when SDL could not start them (its
// reason then in reason); else whether a joystick was there.
std::optional<bool> run_motor_check(const live::DeviceChoice& choice, std::ostream& out,
                                    std::string& reason);

}  // namespace axisprobe::sdl
