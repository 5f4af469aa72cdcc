// SDL key events to KeyStrings: keys without text by an explicit scancode table (SDL's
// scancodes are USB codes, not the PC's), printable keys from text input so that the
// keyboard layout is honoured.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/cp437_code.h"
#include "machine/key_string.h"
#include "machine/utf8.h"

namespace axisprobe::sdl {

// The KeyString of a key press, or nothing for a key that gives text (it arrives as text
// input) or that the PC keyboard did not report (shift, control, ...). The keypad's
// navigation keys count while Num Lock is off. The scancode and the modifiers are SDL's
// (SDL_Scancode, SDL_Keymod), kept out of this header so that it needs no SDL.
std::optional<KeyString> key_for_press(int scancode, std::uint16_t modifiers);

// Calls out(KeyString) for each character of UTF-8 text: ASCII as it is, other characters
// as their code-page-437 codes; characters without one are dropped.
template <class Out>
void keys_for_text(std::string_view utf8, Out&& out);

template <class Out>
void keys_for_text(std::string_view utf8, Out&& out) {
    while (!utf8.empty()) {
        if (const std::optional<char> code = cp437_code(take_utf8(utf8))) {
            out(KeyString::character(*code));
        }
    }
}

}  // namespace axisprobe::sdl
