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
// Control, Alt or Meta held: Back and Forward are Alt with the arrows; Control with Alt
// is AltGr and still types). The keypad's navigation keys count while Num Lock is off,
// when their key is not a digit.
std::optional<KeyString> key_for_event(const KeyEvent& event);

// Whether a key the program receives is kept from the browser: only the keys the program
// acts on (F1 to F5, the arrows, Esc and Enter). Every other key reaches the program and
// still does what the browser does with it (Tab moves on, F11 is full screen).
bool kept_from_browser(KeyString key);

}  // namespace axisprobe::web
