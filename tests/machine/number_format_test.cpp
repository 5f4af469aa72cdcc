// The free number format and the pictures "###" and "##.#".
#include "machine/number_format.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "machine/faults.h"

namespace axisprobe {
namespace {

TEST(FormatNumber, SignDigitsAndTrailingSpace) {
    const struct {
        std::int16_t n;
        const char* want;
    } cases[] = {
        {5, " 5 "},  {0, " 0 "},         {-12, "-12 "},       {255, " 255 "},
        {-1, "-1 "}, {32767, " 32767 "}, {-32768, "-32768 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_number(c.n), c.want) << c.n;
    }
}

TEST(FormatUsing, IntegerPicture) {
    const struct {
        std::int16_t n;
        const char* want;
    } cases[] = {
        {0, "  0"},   {7, "  7"},      {42, " 42"},     {255, "255"},      {-5, " -5"},
        {-42, "-42"}, {1000, "%1000"}, {-100, "%-100"}, {32767, "%32767"}, {-32768, "%-32768"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_using("###", c.n), c.want) << c.n;
    }
}

// The program passes single-precision reals: the rounding looks at the float's own
// decimal expansion (99.96f is 99.9599990..., whose first dropped digit is 5).
TEST(FormatUsing, RealPictureRoundsOnTheExactExpansion) {
    const struct {
        float v;
        const char* want;
    } cases[] = {
        {0.0f, " 0.0"},       {0.04f, " 0.0"},  {0.46f, " 0.5"},    {-0.3f, "-0.3"},
        {9.96f, "10.0"},      {45.67f, "45.7"}, {99.96f, "%100.0"}, {100.0f, "%100.0"},
        {123.25f, "%123.3"},  {2.25f, " 2.3"},  {0.05f, " 0.1"},    {-2.25f, "-2.3"},
        {0.25f, " 0.3"},      {0.35f, " 0.3"},  {-9.96f, "%-10.0"}, {1.0f, " 1.0"},
        {9999.9f, "%9999.9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_using("##.#", static_cast<double>(c.v)), c.want) << c.v;
    }
}

// The digits are those of the binary value, not of the decimal literal: 0.35 is
// 0.34999999999999997779... and 0.45f is 0.449999988..., so both round down.
TEST(FormatUsing, ExactExpansionOfDoubles) {
    EXPECT_EQ(format_using("##.#", 0.35), " 0.3");
    EXPECT_EQ(format_using("##.#", static_cast<double>(0.45f)), " 0.4");
    EXPECT_EQ(format_using("#.##", 1.005), "1.00");  // 1.00499999999999989...
    EXPECT_EQ(format_using("#.##", 1.125), "1.13");  // exact tie goes away from zero
    EXPECT_EQ(format_using("#", 0.5), "1");
    EXPECT_EQ(format_using("#", std::numeric_limits<double>::denorm_min()), "0");
}

TEST(FormatUsing, LargeSurplusTurnsExponential) {
    const struct {
        const char* picture;
        double v;
        const char* want;
    } cases[] = {
        {"##.#", 999999.0, "%999999.0"},   // surplus 4: still the plain overflow form
        {"##.#", 1234567.0, "%1.23E+06"},  // surplus 5
        {"##.#", -123456.0, "%-1.23E+05"},
        {"##.#", 9996000.0, "%1.00E+07"},  // mantissa rounding carries into the exponent
        {"###", 123456789.0, "%1.23E+08"},
        {"#", 1e300, "%1E+300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_using(c.picture, c.v), c.want) << c.picture << " " << c.v;
    }
}

TEST(FormatUsing, NonFiniteValuesDoNotCrash) {
    EXPECT_EQ(format_using("##.#", std::nan("")), "%NAN");
    EXPECT_EQ(format_using("##.#", std::numeric_limits<double>::infinity()), "%INF");
    EXPECT_EQ(format_using("###", -std::numeric_limits<double>::infinity()), "%-INF");
}

TEST(FormatUsing, OtherPictures) {
    EXPECT_EQ(format_using("##.", 7.0), " 7.");
    EXPECT_EQ(format_using(".#", 0.25), "%0.3");  // the integer 0 needs one position
    EXPECT_EQ(format_using("#.###", -0.0), "0.000");
}

TEST(FormatUsing, BadPicturesFault) {
    for (const char* picture : {"", ".", "##.#.#", "#,##", "x"}) {
        EXPECT_THROW(format_using(picture, 1.0), DisplayFault) << picture;
    }
    EXPECT_THROW(format_using(std::string(65, '#'), 1.0), DisplayFault);
}

}  // namespace
}  // namespace axisprobe
