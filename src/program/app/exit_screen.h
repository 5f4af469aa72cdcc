// The exit screen after F1: the credits in yellow, one key, and the end of the program.
#pragma once

#include "screen/step.h"
#include "machine/devices.h"

namespace axisprobe {

// Does not return: after the key it clears the screen and throws ProgramEnd, which the
// entry turns into exit status 0.
[[noreturn]] void show_exit_screen(StepScreen& out, Devices& devices);

}  // namespace axisprobe
