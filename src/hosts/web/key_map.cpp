// Browser key events to KeyStrings: the code table, the keypad and typed characters.
#include "web/key_map.h"

#include <algorithm>
#include <array>

#include "machine/cp437_code.h"
#include "machine/utf8.h"

namespace axisprobe::web {

namespace {

// Turns one browser key event into the KeyString the program reads, and says which of those keys
// the browser must not act on too. key_for_event first drops browser shortcuts, then tries the
// fixed keys by their place, then the typed character, and last the keypad's navigation keys. That
// order is what makes the keypad follow Num Lock without asking for its state.
struct KeyRow {
    std::string_view code;
    KeyString key;
};

// Looked up before any typed character, so these keys mean the same under every layout. The
// array's size must match the number of rows.
constexpr std::array<KeyRow, 27> press_keys = {{
    {"F1", keys::f1},
    {"F2", keys::f2},
    {"F3", keys::f3},
    {"F4", keys::f4},
    {"F5", keys::f5},
    {"F6", keys::f6},
    {"F7", keys::f7},
    {"F8", keys::f8},
    {"F9", keys::f9},
    {"F10", keys::f10},
    {"F11", keys::f11},
    {"F12", keys::f12},
    {"ArrowUp", keys::up},
    {"ArrowDown", keys::down},
    {"ArrowLeft", keys::left},
    {"ArrowRight", keys::right},
    {"Home", keys::home},
    {"End", keys::end},
    {"PageUp", keys::page_up},
    {"PageDown", keys::page_down},
    {"Insert", keys::insert},
    {"Delete", keys::del},
    {"Escape", keys::esc},
    {"Enter", keys::enter},
    {"NumpadEnter", keys::enter},
    {"Backspace", keys::backspace},
    {"Tab", keys::tab},
}};

// The keypad with Num Lock off; with it on these keys type digits.
constexpr std::array<KeyRow, 10> keypad_keys = {{
    {"Numpad8", keys::up},
    {"Numpad2", keys::down},
    {"Numpad4", keys::left},
    {"Numpad6", keys::right},
    {"Numpad7", keys::home},
    {"Numpad1", keys::end},
    {"Numpad9", keys::page_up},
    {"Numpad3", keys::page_down},
    {"Numpad0", keys::insert},
    {"NumpadDecimal", keys::del},
}};

// A plain search in table order; the codes must match exactly, capitals included.
std::optional<KeyString> find(std::string_view code, const auto& table) {
    for (const KeyRow& row : table) {
        if (row.code == code) {
            return row.key;
        }
    }
    return std::nullopt;
}

// The one character a printable key types, or nothing: named keys ("Shift", "Dead",
// "ArrowUp") are longer than one character.
std::optional<char32_t> typed_character(std::string_view key) {
    if (key.empty()) {
        return std::nullopt;
    }
    // take_utf8 also removes the character from key, so anything left means a longer name.
    const char32_t c = take_utf8(key);
    if (!key.empty()) {
        return std::nullopt;
    }
    return c;
}

}  // namespace

std::optional<KeyString> key_for_event(const KeyEvent& event) {
    // AltGr can be reported as Control with Alt, and characters typed with it must not be dropped
    // as shortcuts.
    const bool alt_graph = event.ctrl && event.alt;
    if (event.meta || ((event.ctrl || event.alt) && !alt_graph)) {
        return std::nullopt;
    }
    if (const auto key = find(event.code, press_keys)) {
        return key;
    }
    if (const auto c = typed_character(event.key)) {
        if (const auto code = cp437_code(*c)) {
            return KeyString::character(*code);
        }
        // A character outside the code page ends the search; the keypad table is not tried for it.
        return std::nullopt;
    }
    // With Num Lock off, Numpad8 has the key "ArrowUp", which is no single character, and so gets
    // here; with it on, the key is "8" and was typed above.
    return find(event.code, keypad_keys);
}

bool kept_from_browser(KeyString key) {
    constexpr std::array<KeyString, 11> acted_on = {keys::f1,    keys::f2,  keys::f3,   keys::f4,
                                                    keys::f5,    keys::up,  keys::down, keys::left,
                                                    keys::right, keys::esc, keys::enter};
    return std::find(acted_on.begin(), acted_on.end(), key) != acted_on.end();
}

}  // namespace axisprobe::web
