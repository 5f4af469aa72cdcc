// SDL's simple message box, for words a person would otherwise never see: the program's
// standard error when it has no console (see system/error_boxes.h).
#pragma once

#include <string>

namespace axisprobe::sdl {

// Shows the text in a box titled "AXISPROBE". When the program must wait, until the box is
// closed (an error's icon); else on a thread of its own, so that the session goes on while
// it shows (a warning's icon). Needs no SDL_Init, only a display.
void show_message_box(const std::string& text, bool wait);

}  // namespace axisprobe::sdl
