// The scenario format's key names, both ways, from one table.
#include "machine/key_names.h"

#include "machine/cp437_code.h"
#include "machine/font.h"
#include "machine/utf8.h"

namespace axisprobe {

namespace {

// Translates between key names and key values in both directions. Both functions search one table
// first and fall back to a single character in quotes, so a key added to the table is at once
// readable and writable. Names match exactly, case included, and whatever fits neither form yields
// nullopt.
struct NamedKey {
    std::string_view name;
    KeyString key;
};

constexpr NamedKey named_keys[] = {
    {"F1", keys::f1},        {"F2", keys::f2},
    {"F3", keys::f3},        {"F4", keys::f4},
    {"F5", keys::f5},        {"F6", keys::f6},
    {"F7", keys::f7},        {"F8", keys::f8},
    {"F9", keys::f9},        {"F10", keys::f10},
    {"F11", keys::f11},      {"F12", keys::f12},
    {"Up", keys::up},        {"Down", keys::down},
    {"Left", keys::left},    {"Right", keys::right},
    {"Home", keys::home},    {"End", keys::end},
    {"PgUp", keys::page_up}, {"PgDn", keys::page_down},
    {"Ins", keys::insert},   {"Del", keys::del},
    {"Esc", keys::esc},      {"Enter", keys::enter},
    {"Tab", keys::tab},      {"Backspace", keys::backspace},
    {"Space", keys::space},
};

bool printable_ascii(unsigned char code) { return code >= 0x20 && code < 0x7F; }

}  // namespace

std::optional<KeyString> key_from_name(std::string_view name) {
    for (const NamedKey& k : named_keys) {
        if (k.name == name) {
            return k.key;
        }
    }
    // Three bytes is the least that holds two quotes and a character, so '' is refused, while '''
    // names the quote itself.
    if (name.size() < 3 || name.front() != '\'' || name.back() != '\'') {
        return std::nullopt;
    }
    std::string_view inside = name.substr(1, name.size() - 2);
    if (inside.size() == 1) {
        const auto code = static_cast<unsigned char>(inside[0]);
        return printable_ascii(code) ? std::optional(KeyString::character(inside[0]))
                                     : std::nullopt;
    }
    // One UTF-8 character that code page 437 has above ASCII.
    const char32_t c = take_utf8(inside);
    const std::optional<char> code = cp437_code(c);
    // Bytes left in inside mean more than one character stood between the quotes. Codes below 0x80
    // are refused because plain ASCII has already been handled above.
    if (!inside.empty() || c == 0xFFFD || !code || static_cast<unsigned char>(*code) < 0x80) {
        return std::nullopt;
    }
    return KeyString::character(*code);
}

std::optional<std::string> key_name(KeyString key) {
    for (const NamedKey& k : named_keys) {
        if (k.key == key) {
            return std::string(k.name);
        }
    }
    // The table has been searched by now, so an empty or longer key has no name left to get.
    if (key.size() != 1) {
        return std::nullopt;
    }
    const auto code = static_cast<unsigned char>(key[0]);
    // Refuses 0x00 to 0x1F and 0x7F; 0x84 passes and is written below as 'ä' in UTF-8.
    if (!printable_ascii(code) && code < 0x80) {
        return std::nullopt;
    }
    std::string name = "'";
    if (printable_ascii(code)) {
        name += key[0];
    } else {
        append_utf8(name, cp437_to_unicode[code]);
    }
    name += '\'';
    return name;
}

}  // namespace axisprobe
