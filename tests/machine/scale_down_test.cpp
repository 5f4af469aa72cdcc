// The picture scaled down by area averaging in linear light: the weights of a few small
// cases worked by hand, colour areas kept exact, light kept overall, no pixel dropped, a
// region painted alone as the whole picture paints it, and every digit of the font still
// told from every other at the sizes a window or page may take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "machine/font.h"
#include "machine/palette.h"
#include "machine/scale_down.h"

namespace axisprobe {
namespace {

std::uint32_t grey(std::uint32_t v) { return v << 16 | v << 8 | v; }

TEST(ScaleDown, EachChannelValueComesBackFromItsLight) {
    EXPECT_EQ(linear_light(0), 0);
    EXPECT_EQ(linear_light(255), 65535);
    for (int v = 0; v < 256; ++v) {
        const auto channel = static_cast<std::uint8_t>(v);
        EXPECT_EQ(channel_of_light(linear_light(channel)), v);
        if (v > 0) {
            EXPECT_GT(linear_light(channel), linear_light(static_cast<std::uint8_t>(v - 1)));
        }
    }
    // Half the light of white is well above half its channel value.
    EXPECT_EQ(channel_of_light(32768), 188);
}

// White (15) pixels on black, hand-worked: a shown pixel's value is the share of its area
// that is white, as light (a quarter: 137, a third: 156, a half: 188).
TEST(ScaleDown, WeightsAreTheSharesOfEachShownPixelsArea) {
    struct Case {
        const char* what;
        int from_width;
        int from_height;
        std::vector<std::uint8_t> picture;
        int to_width;
        int to_height;
        std::vector<std::uint32_t> shown;
    };
    const Case cases[] = {
        {"the same size", 3, 1, {15, 0, 1}, 3, 1, {0xFFFFFF, 0, 0x0000AA}},
        {"2 to 1, one of two", 2, 1, {15, 0}, 1, 1, {grey(188)}},
        {"2 x 2 to 1, one of four", 2, 2, {0, 15, 0, 0}, 1, 1, {grey(137)}},
        {"4 to 3, the second", 4, 1, {0, 15, 0, 0}, 3, 1, {grey(137), grey(188), 0}},
        {"4 to 3, the last", 4, 1, {0, 0, 0, 15}, 3, 1, {0, 0, grey(225)}},
        {"3 to 2, the middle", 3, 1, {0, 15, 0}, 2, 1, {grey(156), grey(156)}},
        {"4 rows to 2", 1, 4, {15, 15, 0, 15}, 1, 2, {0xFFFFFF, grey(188)}},
        {"yellow and black", 2, 1, {14, 0}, 1, 1, {0xBCBC3C}},
        {"blue and red", 2, 1, {1, 4}, 1, 1, {0x7C007C}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            scaled_down(c.picture.data(), c.from_width, c.from_height, c.to_width, c.to_height),
            c.shown)
            << c.what;
    }
}

TEST(ScaleDown, AreasOfOneColourKeepItExactly) {
    for (int colour = 0; colour < 16; ++colour) {
        const std::vector<std::uint8_t> picture(640 * 480, static_cast<std::uint8_t>(colour));
        for (const auto& [w, h] :
             {std::pair{320, 240}, std::pair{480, 360}, std::pair{457, 343}, std::pair{1, 1}}) {
            const std::vector<std::uint32_t> shown = scaled_down(picture.data(), 640, 480, w, h);
            EXPECT_EQ(std::count(shown.begin(), shown.end(),
                                 palette_rgb[static_cast<std::size_t>(colour)]),
                      w * h)
                << "colour " << colour << " at " << w << " x " << h;
        }
    }
}

std::vector<std::uint8_t> random_picture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (std::uint8_t& p : picture) {
        p = static_cast<std::uint8_t>(random() % 16);
    }
    return picture;
}

// The light of the whole picture is the light of the whole shown picture, each shown
// pixel standing for its area, within what rounding a channel to 8 bits may lose.
TEST(ScaleDown, TheLightOfThePictureIsKept) {
    const std::vector<std::uint8_t> picture = random_picture(640, 480, 7);
    double light_in = 0;
    for (const std::uint8_t p : picture) {
        const std::uint32_t rgb = palette_rgb[p];
        light_in += linear_light(static_cast<std::uint8_t>(rgb >> 16)) +
                    linear_light(static_cast<std::uint8_t>(rgb >> 8)) +
                    linear_light(static_cast<std::uint8_t>(rgb));
    }
    for (const auto& [w, h] : {std::pair{320, 240}, std::pair{480, 360}, std::pair{600, 450},
                               std::pair{333, 250}, std::pair{101, 77}}) {
        double light_out = 0;
        for (const std::uint32_t rgb : scaled_down(picture.data(), 640, 480, w, h)) {
            light_out += linear_light(static_cast<std::uint8_t>(rgb >> 16)) +
                         linear_light(static_cast<std::uint8_t>(rgb >> 8)) +
                         linear_light(static_cast<std::uint8_t>(rgb));
        }
        light_out *= 640.0 * 480.0 / (static_cast<double>(w) * h);
        EXPECT_NEAR(light_out / light_in, 1.0, 0.003) << w << " x " << h;
    }
}

// Nearest-pixel scaling drops whole rows and columns; here every single lit pixel shows.
TEST(ScaleDown, NoPixelIsDropped) {
    for (const auto& [w, h] :
         {std::pair{320, 240}, std::pair{480, 360}, std::pair{600, 450}, std::pair{333, 250}}) {
        const ScaleDown scaler(640, 480, w, h);
        std::vector<std::uint8_t> picture(640 * 480, 0);
        std::vector<std::uint32_t> shown(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int i = 0; i < 640; ++i) {
            const int x = i;
            const int y = i * 479 / 639;
            picture[static_cast<std::size_t>(y * 640 + x)] = 15;
            const Region around = scaler.shown_region(Region{x, y, 1, 1});
            scaler.scale(picture.data(), around, shown.data(), around.width);
            std::uint32_t brightest = 0;
            for (int p = 0; p < around.width * around.height; ++p) {
                brightest = std::max(brightest, shown[static_cast<std::size_t>(p)] & 0xFF);
            }
            EXPECT_GE(brightest, 64U) << "pixel " << x << "," << y << " at " << w << " x " << h;
            picture[static_cast<std::size_t>(y * 640 + x)] = 0;
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST(ScaleDown, TheShownRegionOfAPictureRegion) {
    struct Case {
        int to_width;
        int to_height;
        Region picture;
        Region shown;
    };
    const Case cases[] = {
        {320, 240, {0, 0, 640, 480}, {0, 0, 320, 240}},
        {320, 240, {1, 1, 1, 1}, {0, 0, 1, 1}},
        {320, 240, {1, 1, 2, 2}, {0, 0, 2, 2}},
        {480, 360, {3, 4, 2, 4}, {2, 3, 2, 3}},
        {480, 360, {636, 476, 10, 10}, {477, 357, 3, 3}},
        {480, 360, {700, 0, 5, 5}, {}},
        {480, 360, {5, 5, 0, 3}, {}},
    };
    for (const Case& c : cases) {
        const ScaleDown scaler(640, 480, c.to_width, c.to_height);
        EXPECT_EQ(scaler.shown_region(c.picture), c.shown)
            << c.picture.x << "," << c.picture.y << " " << c.picture.width << "x"
            << c.picture.height << " at " << c.to_width;
    }
}

// What a host paints for a changed region is what the whole picture shows there.
TEST(ScaleDown, ARegionAloneIsPaintedAsTheWholePicturePaintsIt) {
    const std::vector<std::uint8_t> picture = random_picture(640, 480, 3);
    std::mt19937 random(5);
    for (const auto& [w, h] : {std::pair{320, 240}, std::pair{480, 360}, std::pair{511, 383}}) {
        const ScaleDown scaler(640, 480, w, h);
        const std::vector<std::uint32_t> whole = scaled_down(picture.data(), 640, 480, w, h);
        for (int i = 0; i < 50; ++i) {
            const int x = static_cast<int>(random() % 640);
            const int y = static_cast<int>(random() % 480);
            const Region r = scaler.shown_region(Region{x, y, 1 + static_cast<int>(random() % 90),
                                                        1 + static_cast<int>(random() % 30)});
            const int pitch = r.width + 3;
            std::vector<std::uint32_t> part(static_cast<std::size_t>(pitch * r.height), 0xDEAD);
            scaler.scale(picture.data(), r, part.data(), pitch);
            for (int sy = 0; sy < r.height; ++sy) {
                for (int sx = 0; sx < pitch; ++sx) {
                    const std::uint32_t want =
                        sx < r.width ? whole[static_cast<std::size_t>((r.y + sy) * w + r.x + sx)]
                                     : 0xDEAD;
                    ASSERT_EQ(part[static_cast<std::size_t>(sy * pitch + sx)], want)
                        << w << " x " << h << ", region at " << r.x << "," << r.y;
                }
            }
        }
    }
}

// Each digit of the font drawn at every phase of the scale, in the read-outs' colours: at
// each size every pair of digits still differs clearly somewhere in the shown glyph (by
// nearest pixel, "8" showed as "0" and "6" as "5").
TEST(ScaleDown, EveryDigitIsToldFromEveryOther) {
    constexpr int side = 160;
    constexpr int step = 17;  // places at every phase of 8 and of each scale step
    const auto draw = [&](char digit, std::uint8_t colour) {
        std::vector<std::uint8_t> picture(side * side, 0);
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 8; ++i) {
                const auto& glyph = font_8x8[static_cast<std::uint8_t>(digit)];
                for (int row = 0; row < 8; ++row) {
                    for (int bit = 0; bit < 8; ++bit) {
                        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> bit)) != 0) {
                            picture[static_cast<std::size_t>((j * step + row) * side + i * step +
                                                             bit)] = colour;
                        }
                    }
                }
            }
        }
        return picture;
    };
    for (const std::uint8_t colour : {std::uint8_t{15}, std::uint8_t{12}, std::uint8_t{11}}) {
        for (const int to : {80, 100, 114, 120, 150}) {
            const ScaleDown scaler(side, side, to, to);
            std::vector<std::vector<std::uint32_t>> shown;
            for (char d = '0'; d <= '9'; ++d) {
                shown.push_back(scaled_down(draw(d, colour).data(), side, side, to, to));
            }
            for (int a = 0; a < 10; ++a) {
                for (int b = a + 1; b < 10; ++b) {
                    for (int j = 0; j < 8; ++j) {
                        for (int i = 0; i < 8; ++i) {
                            const Region r = scaler.shown_region(Region{i * step, j * step, 8, 8});
                            int most = 0;
                            for (int y = r.y; y < r.bottom(); ++y) {
                                for (int x = r.x; x < r.right(); ++x) {
                                    const auto at = static_cast<std::size_t>(y * to + x);
                                    for (int shift : {0, 8, 16}) {
                                        const int pa = static_cast<int>(
                                            shown[static_cast<std::size_t>(a)][at] >> shift & 0xFF);
                                        const int pb = static_cast<int>(
                                            shown[static_cast<std::size_t>(b)][at] >> shift & 0xFF);
                                        most = std::max(most, std::abs(pa - pb));
                                    }
                                }
                            }
                            ASSERT_GE(most, 64)
                                << a << " and " << b << " at " << to << "/" << side << ", colour "
                                << int{colour} << ", place " << i << "," << j;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace axisprobe
