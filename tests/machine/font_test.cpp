// The font: each code of code page 437 has a glyph of its own, and the Unicode character
// that snapshots and the terminal print for a code is the one its glyph shows. (That each
// glyph is its source font's glyph for that character, the font_matches_its_sources test
// checks against the fonts themselves.)
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "machine/font.h"

namespace axisprobe {
namespace {

// Code page 437 as the display shows it, typed out: code 0 is a blank, 1 to 31 and 127
// are the graphic forms of the control codes, 255 is a no-break space.
constexpr std::u32string_view code_page_437 =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

TEST(Font, EachCodeNamesItsCodePage437Character) {
    ASSERT_EQ(code_page_437.size(), 256U);
    for (std::size_t code = 0; code < 256; ++code) {
        EXPECT_EQ(static_cast<std::uint32_t>(cp437_to_unicode[code]),
                  static_cast<std::uint32_t>(code_page_437[code]))
            << "code " << code;
    }
}

TEST(Font, TwoCodesShareAGlyphOnlyWhenTheyAreTheSameCharacter) {
    // A no-break space looks like a space (and code 0 is one).
    const auto looks = [](char32_t c) { return c == U'\u00a0' ? U' ' : c; };
    for (std::size_t a = 0; a < 256; ++a) {
        for (std::size_t b = a + 1; b < 256; ++b) {
            const bool same_character = looks(cp437_to_unicode[a]) == looks(cp437_to_unicode[b]);
            EXPECT_EQ(font_8x8[a] == font_8x8[b], same_character) << "codes " << a << ", " << b;
        }
    }
}

std::array<std::string, 8> picture(std::size_t code) {
    std::array<std::string, 8> rows;
    for (std::size_t y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            rows[y] += (font_8x8[code][y] & (0x80 >> x)) != 0 ? '#' : '.';
        }
    }
    return rows;
}

TEST(Font, TrianglesDoubleLinesAndGreekLettersHaveTheirOwnShapes) {
    struct Case {
        std::size_t code;
        std::array<std::string, 8> rows;
    };
    const Case cases[] = {
        {30,  // black up-pointing triangle, not the arrow of code 24
         {"........", "...##...", "..####..", ".######.", "########", "########", "........",
          "........"}},
        {201,  // double down and right, not the single corner of code 218
         {"........", "........", "..######", "..##....", "..##.###", "..##.##.", "..##.##.",
          "..##.##."}},
        {224,  // alpha, not the sharp s of code 225
         {"........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.",
          "........"}},
        {227,  // pi, not the identity sign of code 240
         {"........", "........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..",
          "........"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture(c.code), c.rows) << "code " << c.code;
    }
}

}  // namespace
}  // namespace axisprobe
