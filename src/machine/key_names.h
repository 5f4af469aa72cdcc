// The key names of the scenario format ("F1", "Enter", "'a'"): the scenario parser reads
// them and the live session's recorder writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "machine/key_string.h"

namespace axisprobe {

// The key a name stands for, or nothing if unknown: F1..F12, Up, Down, Left, Right, Home,
// End, PgUp, PgDn, Ins, Del, Esc, Enter, Tab, Backspace, Space, or one character in single
// quotes: a printable ASCII one ('a'), or one of code page 437's upper half in UTF-8 ('ä').
std::optional<KeyString> key_from_name(std::string_view name);

// The name key_from_name reads back as the key; nothing for a key that has none (a
// control character other than Esc, Enter, Tab and Backspace, an unknown scan code).
std::optional<std::string> key_name(KeyString key);

}  // namespace axisprobe
