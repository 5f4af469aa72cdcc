// SDL key events to KeyStrings.
#include "sdl/key_map.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace axisprobe::sdl {

namespace {

// Turns a key press into a KeyString by searching constant tables in order, the first match
// winning. One table answers whatever the modifiers say, the other only while Num Lock is off. A
// press that matches nothing gives no key, which leaves it to the text input that keys_for_text
// handles.
struct KeyRow {
    SDL_Scancode scancode;
    KeyString key;
};

// Keep the size equal to the number of rows: a spare entry would hold scancode 0,
// SDL_SCANCODE_UNKNOWN, and so answer for keys SDL cannot identify.
constexpr std::array<KeyRow, 26> press_keys = {{
    {SDL_SCANCODE_F1, keys::f1},
    {SDL_SCANCODE_F2, keys::f2},
    {SDL_SCANCODE_F3, keys::f3},
    {SDL_SCANCODE_F4, keys::f4},
    {SDL_SCANCODE_F5, keys::f5},
    {SDL_SCANCODE_F6, keys::f6},
    {SDL_SCANCODE_F7, keys::f7},
    {SDL_SCANCODE_F8, keys::f8},
    {SDL_SCANCODE_F9, keys::f9},
    {SDL_SCANCODE_F10, keys::f10},
    {SDL_SCANCODE_F11, keys::f11},
    {SDL_SCANCODE_F12, keys::f12},
    {SDL_SCANCODE_UP, keys::up},
    {SDL_SCANCODE_DOWN, keys::down},
    {SDL_SCANCODE_LEFT, keys::left},
    {SDL_SCANCODE_RIGHT, keys::right},
    {SDL_SCANCODE_HOME, keys::home},
    {SDL_SCANCODE_END, keys::end},
    {SDL_SCANCODE_PAGEUP, keys::page_up},
    {SDL_SCANCODE_PAGEDOWN, keys::page_down},
    {SDL_SCANCODE_INSERT, keys::insert},
    {SDL_SCANCODE_DELETE, keys::del},
    {SDL_SCANCODE_ESCAPE, keys::esc},
    {SDL_SCANCODE_RETURN, keys::enter},
    {SDL_SCANCODE_BACKSPACE, keys::backspace},
    {SDL_SCANCODE_TAB, keys::tab},
}};

// The keypad with Num Lock off; with it on these keys give digits as text.
constexpr std::array<KeyRow, 10> keypad_keys = {{
    {SDL_SCANCODE_KP_8, keys::up},
    {SDL_SCANCODE_KP_2, keys::down},
    {SDL_SCANCODE_KP_4, keys::left},
    {SDL_SCANCODE_KP_6, keys::right},
    {SDL_SCANCODE_KP_7, keys::home},
    {SDL_SCANCODE_KP_1, keys::end},
    {SDL_SCANCODE_KP_9, keys::page_up},
    {SDL_SCANCODE_KP_3, keys::page_down},
    {SDL_SCANCODE_KP_0, keys::insert},
    {SDL_SCANCODE_KP_PERIOD, keys::del},
}};

}  // namespace

std::optional<KeyString> key_for_press(int scancode, std::uint16_t modifiers) {
    if (scancode == SDL_SCANCODE_KP_ENTER) {
        return keys::enter;
    }
    for (const KeyRow& row : press_keys) {
        if (row.scancode == scancode) {
            return row.key;
        }
    }
    // Only the Num Lock bit counts, so Shift or Ctrl changes nothing: SDL_SCANCODE_KP_8 gives
    // keys::up with modifiers 0 or KMOD_LSHIFT, and nothing once KMOD_NUM is set.
    if ((modifiers & KMOD_NUM) == 0) {
        for (const KeyRow& row : keypad_keys) {
            if (row.scancode == scancode) {
                return row.key;
            }
        }
    }
    // A printable key must end here, or one press would be taken twice, as a key and as text.
    return std::nullopt;
}

}  // namespace axisprobe::sdl
