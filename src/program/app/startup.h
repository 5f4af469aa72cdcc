// Start-up: the title screen, its key wait, the switch to vga16 and the display-requirement exit.
#pragma once

#include "app/program_state.h"

namespace axisprobe {

// The whole of stage 1; returns with program_stage 2 and the screen in vga16.
void start_up(Program& program);

// Shows the title screen in the 40 x 50 grid and waits for any key.
void show_title_screen(Screen& screen, Devices& devices);

// The two message lines on a cleared text screen.
void display_requirement_exit(Screen& screen);

}  // namespace axisprobe
