// The monitor's opening, between start-up and the main loop: the sprites, then the
// monitor's screen.
#pragma once

#include "monitor/sprite_set.h"
#include "screen/step.h"

namespace axisprobe {

// On the blank vga16 screen that start-up leaves: the sprites captured, the 80 x 60 grid,
// the plot's axes and the labels, each a step of its own. Returns the sprites.
SpriteSet open_monitor_screen(StepScreen& out);

}  // namespace axisprobe
