// The scenario format's key names: every key the live keyboard can give has a name that
// reads back as that key, and names that are not keys are refused.
#include <gtest/gtest.h>

#include <string>

#include "machine/cp437_code.h"
#include "machine/key_names.h"

namespace axisprobe {
namespace {

TEST(KeyNames, NamesAndKeysBothWays) {
    const struct {
        const char* name;
        KeyString key;
    } cases[] = {
        {"F1", keys::f1},
        {"F12", keys::f12},
        {"Up", keys::up},
        {"PgDn", keys::page_down},
        {"Del", keys::del},
        {"Esc", keys::esc},
        {"Enter", keys::enter},
        {"Tab", keys::tab},
        {"Backspace", keys::backspace},
        {"Space", keys::space},
        {"'a'", KeyString::character('a')},
        {"'''", KeyString::character('\'')},
        {"'\"'", KeyString::character('"')},
        {"'~'", KeyString::character('~')},
        // The upper half of code page 437 in UTF-8: a German keyboard's umlaut, the pound.
        {"'\xC3\xA4'", KeyString::character('\x84')},
        {"'\xC2\xA3'", KeyString::character('\x9C')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
        EXPECT_EQ(key_name(c.key), c.name) << c.name;
    }
    // A space typed as text has a name of its own that reads back too.
    EXPECT_EQ(key_from_name("' '"), keys::space);
}

TEST(KeyNames, EveryKeyTheKeyboardGivesReadsBack) {
    // Printable ASCII and every character of the code page's upper half (what typed text
    // becomes), and the keys without text.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (const std::optional<char> code = cp437_code(c)) {
            const KeyString key = KeyString::character(*code);
            const std::optional<std::string> name = key_name(key);
            ASSERT_TRUE(name) << "U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_EQ(key_from_name(*name), key) << *name;
        }
    }
    for (const int scan_code : {59, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 133, 134}) {
        const auto scan = static_cast<std::uint8_t>(scan_code);
        const std::optional<std::string> name = key_name(KeyString::extended(scan));
        ASSERT_TRUE(name) << int{scan};
        EXPECT_EQ(key_from_name(*name), KeyString::extended(scan));
    }
}

TEST(KeyNames, WhatIsNoKeyIsRefused) {
    for (const char* bad :
         {"f1", "F0", "F13", "enter", "a", "''", "'ab'", "'\t'", "'\x7F'",
          // a character outside the code page, one in its lower half
          // (the smiling face is code 1), two characters, a broken one
          "'\xE2\x82\xAC'", "'\xE2\x98\xBA'", "'\xC3\xA4\xC3\xA4'", "'\xC3'", "'\xA4'"}) {
        EXPECT_FALSE(key_from_name(bad)) << bad;
    }
    // Control characters other than the named four, and scan codes no key gives.
    EXPECT_FALSE(key_name(KeyString::character('\x01')));
    EXPECT_FALSE(key_name(KeyString::character('\x7F')));
    EXPECT_FALSE(key_name(KeyString::extended(1)));
}

}  // namespace
}  // namespace axisprobe
