// The program's entry: runs AXISPROBE from its first step on the given screen and devices.
#pragma once

#include "machine/devices.h"
#include "machine/screen.h"
#include "monitor/pass_watch.h"

namespace axisprobe {

// Returns the exit status, 0 at both ends of the program. A platform may end the run
// early by throwing out of a device call (a closed window throws ProgramEnd, which is
// caught here; anything else passes through).
int run_program(Screen& screen, Devices& devices, PassWatch* watch = nullptr);

}  // namespace axisprobe
