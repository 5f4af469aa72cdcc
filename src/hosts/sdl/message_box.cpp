// The message box: SDL's simple one, shown here or on a thread of its own.
#include "sdl/message_box.h"

#include <SDL.h>

#include <thread>

namespace axisprobe::sdl {

void show_message_box(const std::string& text, bool wait) {
    if (wait) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "AXISPROBE", text.c_str(), nullptr);
        return;
    }
    // Without a parent window the box is modal to nothing: the window goes on being drawn
    // and read while it shows.
    std::thread([text] {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "AXISPROBE", text.c_str(), nullptr);
    }).detach();
}

}  // namespace axisprobe::sdl
