// Sprite preparation: the five pictures drawn near the top-left corner, captured and
// cleared away again.
#pragma once

#include "monitor/sprite_set.h"
#include "screen/step.h"

namespace axisprobe {

// Runs on the blank vga16 screen and leaves it blank.
SpriteSet prepare_sprites(StepScreen& out);

}  // namespace axisprobe
