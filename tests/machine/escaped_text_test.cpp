// Escaping outside text for messages: what a terminal may be sent as it is, and what not.
#include <gtest/gtest.h>

#include <string>

#include "machine/escaped_text.h"

namespace axisprobe {
namespace {

TEST(EscapedText, ControlsAndMalformedBytesBecomeHexWhileTextStays) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain name.scn", "plain name.scn"},
        {"", ""},
        {"caf\xC3\xA9 \xE2\x86\x91", "caf\xC3\xA9 \xE2\x86\x91"},  // é and an arrow pass
        {"a\x1b[2Jb", "a\\x1b[2Jb"},                               // ESC
        {"tab\there\nnew", "tab\\x09here\\x0anew"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x7f", "\\x7f"},
        {"\xC2\x9B"
         "31m",
         "\\xc2\\x9b31m"},                    // C1 CSI, which acts as ESC [
        {"\xC0\xAF", "\\xc0\\xaf"},           // overlong '/'
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"cut \xE2\x86", "cut \\xe2\\x86"},   // a sequence cut short
        {"\xF5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escaped(c.in), c.out) << c.out;
        EXPECT_EQ(in_quotes(c.in), "'" + c.out + "'") << c.out;
    }
}

// A window system that refuses a title gets it in printable ASCII, which still names it.
TEST(EscapedText, TheAsciiFormEscapesEveryOtherCharacter) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"AXISPROBE: Pad", "AXISPROBE: Pad"},
        {"\xD4\xB1 Pad", "\\u0531 Pad"},  // the Armenian capital Ayb
        {"caf\xC3\xA9", "caf\\u00e9"},
        {"\xF0\x9F\x8E\xAE", "\\u1f3ae"},  // a game controller's emoji
        {"\xF4\x8F\xBF\xBF", "\\u10ffff"},
        {"a\x1b\xC3", "a\\x1b\\xc3"},  // as escaped() has them
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ascii_escaped(c.in), c.out) << c.out;
    }
}

}  // namespace
}  // namespace axisprobe
