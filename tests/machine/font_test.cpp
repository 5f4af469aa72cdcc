// The font: each code of code page 437 has a glyph of its own, the box-drawing pieces join
// one another, and the Unicode character that snapshots and the terminal print for a code
// is the one its glyph shows. (That the font is what tools/font/generate_font.py makes
// from its sources, the font_matches_its_sources test checks.)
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

// Each box-drawing piece by the line on each of its sides: up, down, left, right, each
// 0 (none), 1 (single) or 2 (double).
struct BoxPiece {
    std::size_t code;
    const char* sides;
};
constexpr BoxPiece box_pieces[] = {
    {179, "1100"}, {180, "1110"}, {181, "1120"}, {182, "2210"}, {183, "0210"}, {184, "0120"},
    {185, "2220"}, {186, "2200"}, {187, "0220"}, {188, "2020"}, {189, "2010"}, {190, "1020"},
    {191, "0110"}, {192, "1001"}, {193, "1011"}, {194, "0111"}, {195, "1101"}, {196, "0011"},
    {197, "1111"}, {198, "1102"}, {199, "2201"}, {200, "2002"}, {201, "0202"}, {202, "2022"},
    {203, "0222"}, {204, "2202"}, {205, "0022"}, {206, "2222"}, {207, "1022"}, {208, "2011"},
    {209, "0122"}, {210, "0211"}, {211, "2001"}, {212, "1002"}, {213, "0102"}, {214, "0201"},
    {215, "2211"}, {216, "1122"}, {217, "1010"}, {218, "0101"},
};

// The lit pixels along one edge of a glyph, as a string of '#' and '.'.
std::string edge(std::size_t code, char side) {
    std::string pixels;
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t row = font_8x8[code][static_cast<std::size_t>(side == 'u'   ? 0
                                                                         : side == 'd' ? 7
                                                                                       : i)];
        const int bit = side == 'u' || side == 'd' ? 0x80 >> i : side == 'l' ? 0x80 : 0x01;
        pixels += (row & bit) != 0 ? '#' : '.';
    }
    return pixels;
}

TEST(Font, BoxDrawingPiecesMeetTheirNeighboursLinesAtEachEdge) {
    // A single line crosses the top and bottom edges in columns 3 and 4, a double one in
    // 2, 3 and 5, 6; the side edges in row 4, or rows 2 and 4: so any two pieces side by
    // side or one above the other join wherever both have a line.
    const std::string upright[] = {"........", "...##...", "..##.##."};
    const std::string level[] = {"........", "....#...", "..#.#..."};
    for (const BoxPiece& piece : box_pieces) {
        const auto weight = [&](int side) { return piece.sides[side] - '0'; };
        EXPECT_EQ(edge(piece.code, 'u'), upright[weight(0)]) << "code " << piece.code << " top";
        EXPECT_EQ(edge(piece.code, 'd'), upright[weight(1)]) << "code " << piece.code << " bottom";
        EXPECT_EQ(edge(piece.code, 'l'), level[weight(2)]) << "code " << piece.code << " left";
        EXPECT_EQ(edge(piece.code, 'r'), level[weight(3)]) << "code " << piece.code << " right";
    }
}

}  // namespace
}  // namespace axisprobe
