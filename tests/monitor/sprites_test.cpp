// Sprite preparation: the five captured pictures, pixel for pixel, and the blank screen
// they leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/sprites.h"
#include "monitor_rig.h"

namespace axisprobe::testing {
namespace {

// An image of the given size, lit where lit(x, y) says, in one colour.
template <class Lit>
Image expected(int width, int height, std::uint8_t colour, Lit lit) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels[static_cast<std::size_t>(y * width + x)] = lit(x, y) ? colour : 0;
        }
    }
    return image;
}

bool marker_lit(int x, int y) {
    return (y == 6 && x >= 3 && x <= 9) || (y >= 3 && y <= 5 && std::abs(x - 6) == y - 3);
}

void expect_same(const Image& got, const Image& want, const char* what) {
    ASSERT_EQ(got.width, want.width) << what;
    ASSERT_EQ(got.height, want.height) << what;
    for (int y = 0; y < want.height; ++y) {
        for (int x = 0; x < want.width; ++x) {
            EXPECT_EQ(got.at(x, y), want.at(x, y)) << what << " at " << x << "," << y;
        }
    }
}

TEST(Sprites, TheFivePicturesPixelForPixel) {
    MonitorRig rig;
    const SpriteSet& s = rig.sprites;
    expect_same(s.pointer, expected(16, 16, 15, [](int x, int y) { return x == 8 || y == 8; }),
                "pointer");
    expect_same(s.x_marker, expected(11, 11, 12, marker_lit), "x_marker");
    expect_same(s.y_marker, expected(11, 11, 11, marker_lit), "y_marker");
    // Two triangles on column 4: pointing down from row 1, pointing up to row 20.
    expect_same(s.x_arrows,
                expected(31, 21, 11,
                         [](int x, int y) {
                             const int half = y <= 5 ? 5 - y : y >= 16 ? y - 16 : -1;
                             return y >= 1 && half >= 0 && std::abs(x - 4) <= half;
                         }),
                "x_arrows");
    // Two triangles on row 4: pointing right from column 0, pointing left from column 20.
    expect_same(s.y_arrows,
                expected(23, 19, 12,
                         [](int x, int y) {
                             const int half = x <= 4 ? 4 - x : x >= 16 && x <= 20 ? x - 16 : -1;
                             return half >= 0 && std::abs(y - 4) <= half;
                         }),
                "y_arrows");
}

TEST(Sprites, PreparationLeavesTheScreenBlank) {
    scripted::HeadlessDisplay display;
    Screen screen(display);
    SteeredDevices devices;
    Program program{screen, devices};
    program.program_stage = 2;
    ProgramFaults faults{program};
    StepScreen out{screen, faults};
    screen.set_mode(Mode::vga16);
    prepare_sprites(out);
    EXPECT_TRUE(std::all_of(screen.pixels().begin(), screen.pixels().end(),
                            [](std::uint8_t p) { return p == 0; }));
}

TEST(Sprites, TheFarthestPlacesKeepEveryImageOnTheScreen) {
    MonitorRig rig;
    const auto before = rig.screen.pixels();
    // Pointer, Y arrows and X arrows at the largest places the clamps allow, and the
    // markers for a null of 256; each put twice restores the screen.
    rig.screen.put_xor(594, 434, rig.sprites.pointer);
    rig.screen.put_xor(410, 440, rig.sprites.y_arrows);
    rig.screen.put_xor(600, 190, rig.sprites.x_arrows);
    rig.screen.put_xor(153, 175, rig.sprites.x_marker);
    rig.screen.put_xor(600, 190, rig.sprites.x_arrows);
    rig.screen.put_xor(410, 440, rig.sprites.y_arrows);
    rig.screen.put_xor(594, 434, rig.sprites.pointer);
    rig.screen.put_xor(153, 175, rig.sprites.x_marker);
    EXPECT_TRUE(rig.screen.pixels() == before);
}

}  // namespace
}  // namespace axisprobe::testing
