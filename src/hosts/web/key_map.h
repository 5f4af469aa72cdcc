// Browser key events to KeyStrings: keys without text by KeyboardEvent.code (the key's
// place, whatever the layout), printable keys by KeyboardEvent.key so that the keyboard
// layout is honoured.
#pragma once

#include <optional>
#include <string_view>

#include "machine/key_string.h"

namespace axisprobe::web {

// A keydown event as the page sees it; code and key are the event's strings (UTF-8).
struct KeyEvent {
    std::string_view code;
    std::string_view key;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// The KeyString of a key press, or nothing for a key the PC keyboard did not report
// (shift, control, ...), a character the code page lacks, or a browser shortcut (with
// Control or Meta held; Control with Alt is AltGr and still types). The keypad's
// navigation keys count while Num Lock is off, when their key is not a digit.
std::optional<KeyString> key_for_event(const KeyEvent& event);

// Whether the browser keeps its own action for a key the program receives: F11 (full
// screen) and F12 (developer tools) do; every other program key is the program's alone.
bool browser_keeps(KeyString key);

}  // namespace axisprobe::web
