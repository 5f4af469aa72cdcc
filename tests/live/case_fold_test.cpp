// Simple case folding: one character at a time, across the table's runs and its edges, and
// on UTF-8 text with malformed bytes in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live/case_fold.h"

namespace axisprobe::live {
namespace {

TEST(CaseFold, OneCharacter) {
    struct Case {
        char32_t from;
        char32_t to;
    };
    const std::vector<Case> cases = {
        // ASCII, with its neighbours that are no letters.
        {U'A', U'a'},
        {U'Z', U'z'},
        {U'@', U'@'},
        {U'[', U'['},
        {U'a', U'a'},
        {U'0', U'0'},
        // Latin-1: the capitals but the multiplication sign; micro folds to Greek mu.
        {U'À', U'à'},
        {U'Ö', U'ö'},
        {U'×', U'×'},
        {U'Ø', U'ø'},
        {U'Þ', U'þ'},
        {U'ß', U'ß'},
        {U'µ', U'μ'},
        {U'ÿ', U'ÿ'},
        // Latin Extended-A: pairs on even places, then on odd ones from Ĺ; the exceptions.
        {U'Ā', U'ā'},
        {U'ā', U'ā'},
        {U'Į', U'į'},
        {U'Ĳ', U'ĳ'},
        {U'Ĺ', U'ĺ'},
        {U'ĺ', U'ĺ'},
        {U'Ň', U'ň'},
        {U'Ŋ', U'ŋ'},
        {U'Ŷ', U'ŷ'},
        {U'Ÿ', U'ÿ'},
        {U'Ź', U'ź'},
        {U'Ž', U'ž'},
        {U'ſ', U's'},
        {U'İ', U'İ'},
        {U'ı', U'ı'},
        {U'ŉ', U'ŉ'},
        // Greek: capitals, accented ones, final sigma and the symbol forms.
        {U'Α', U'α'},
        {U'Ω', U'ω'},
        {U'Σ', U'σ'},
        {U'ς', U'σ'},
        {U'Ά', U'ά'},
        {U'Ί', U'ί'},
        {U'Ό', U'ό'},
        {U'Ώ', U'ώ'},
        {U'ϐ', U'β'},
        {U'ϑ', U'θ'},
        {U'Ϙ', U'ϙ'},
        {U'ϴ', U'θ'},
        {U'ᾈ', U'ᾀ'},
        // Cyrillic: Ѐ to Џ, А to Я, the pairs after them, Ӏ and the odd-placed pairs.
        {U'Ѐ', U'ѐ'},
        {U'Џ', U'џ'},
        {U'А', U'а'},
        {U'Я', U'я'},
        {U'я', U'я'},
        {U'Ѡ', U'ѡ'},
        {U'Ҋ', U'ҋ'},
        {U'Ӏ', U'ӏ'},
        {U'Ӂ', U'ӂ'},
        {U'Ӑ', U'ӑ'},
        {U'Ԯ', U'ԯ'},
        // Beyond: Armenian, Georgian, Cherokee (whose small letters fold to capitals),
        // the letterlike signs, full-width Latin, Deseret; and the very ends.
        {U'Ա', U'ա'},
        {U'Ⴀ', U'ⴀ'},
        {U'ꭰ', U'Ꭰ'},
        {U'Ꭰ', U'Ꭰ'},
        {U'\u212A', U'k'},
        {U'\u212B', U'å'},
        {U'\u2126', U'ω'},
        {U'ẞ', U'ß'},
        {U'Ａ', U'ａ'},
        {U'𐐀', U'𐐨'},
        {U'𞤡', U'𞥃'},
        {U'𞤢', U'𞤢'},
        {0x10FFFF, 0x10FFFF},
        {0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folded(c.from), c.to) << std::hex << static_cast<unsigned>(c.from);
    }
}

TEST(CaseFold, TextAndWhetherItHoldsAPart) {
    EXPECT_EQ(folded("Ŀogitech ΣΑΣ Джойстик"), "ŀogitech σασ джойстик");
    // Malformed bytes, an overlong form and a lone continuation byte stay as they are.
    EXPECT_EQ(folded("A\xff"
                     "B\xc0\x80"
                     "C\x80"),
              "a\xff"
              "b\xc0\x80"
              "c\x80");
    EXPECT_EQ(folded("\xef\xbf\xbd"), "\xef\xbf\xbd");  // a real U+FFFD
    EXPECT_EQ(folded("\xce"), "\xce");                  // cut short
    EXPECT_EQ(folded(""), "");

    struct Case {
        const char* text;
        const char* part;
        bool held;
    };
    const std::vector<Case> cases = {
        {"Thrustmaster T.16000M", "t.16000m", true},
        {"Thrustmaster T.16000M", "16000 m", false},
        {"ЁЛКА", "ёлка", true},
        {"\u212Aelvin", "kELVIN", true},  // the Kelvin sign folds to k
        {"pad", "pads", false},
        {"", "", true},
        {"", "a", false},
        {"any", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contains_any_case(c.text, c.part), c.held) << c.text << " / " << c.part;
    }
}

}  // namespace
}  // namespace axisprobe::live
