// The live display read back from SDL's software renderer: what it presents is the
// Screen's picture, scaled as the window shows it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "machine/palette.h"
#include "machine/screen.h"
#include "machine/frame.h"
#include "sdl/sdl_display.h"
#include "sdl_rig.h"
#include "../machine/frame_indices.h"

namespace axisprobe::sdl {
namespace {

using testing::SdlRig;

struct DisplayTest : ::testing::Test {
    SdlRig rig;
    SdlDisplay display{rig.clock};
    Screen screen{display};

    DisplayTest() { display.attach(screen); }

    // The renderer's output as 0xRRGGBB, read before the present.
    std::vector<std::uint32_t> read_back(int& width, int& height) {
        SDL_GetRendererOutputSize(display.renderer(), &width, &height);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                          static_cast<std::size_t>(height));
        EXPECT_EQ(SDL_RenderReadPixels(display.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels.data(), width * 4),
                  0)
            << SDL_GetError();
        for (std::uint32_t& p : pixels) {
            p &= 0xFFFFFF;
        }
        return pixels;
    }

    // The picture the window should show: the frame scaled by a whole step.
    void expect_shown(const char* what, int expected_scale = 1) {
        display.draw();
        int width = 0;
        int height = 0;
        const std::vector<std::uint32_t> shown = read_back(width, height);
        const int scale = width / frame_width;
        ASSERT_EQ(scale, expected_scale) << what;
        ASSERT_EQ(width, frame_width * scale) << what;
        ASSERT_EQ(height, frame_height * scale) << what;
        FrameScratch scratch;
        std::vector<std::uint8_t> frame;
        frame_indices(screen, scratch, frame);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t want =
                    palette_rgb[frame[static_cast<std::size_t>(y / scale * frame_width +
                                                               x / scale)]];
                wrong += shown[static_cast<std::size_t>(y * width + x)] != want ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << what << " at scale " << scale;
        display.present();
    }

    void draw_colours() {
        screen.set_mode(Mode::vga16);
        for (int colour = 0; colour < 16; ++colour) {
            for (int y = 0; y < 30; ++y) {
                screen.draw_line(colour * 40, colour * 30 + y, colour * 40 + 39, colour * 30 + y,
                                 colour);
            }
        }
        screen.locate(5, 20);
        screen.set_color(14);
        screen.print_text("640 x 480, 16 colours", false);
    }
};

TEST_F(DisplayTest, Vga16IsShownPixelForPixelAndAtTwiceTheSize) {
    draw_colours();
    expect_shown("1x");
    SDL_SetWindowSize(display.window(), 2 * frame_width, 2 * frame_height);
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        if (event.type == SDL_WINDOWEVENT) {
            display.window_event(event.window);
        }
    }
    expect_shown("2x", 2);
}

TEST_F(DisplayTest, TextModesFillTheSame4By3Area) {
    struct Grid {
        int columns;
        int rows;
    };
    for (const Grid grid : {Grid{40, 50}, Grid{80, 25}}) {
        screen.set_mode(Mode::text);
        screen.set_width(grid.columns, grid.rows);
        screen.locate(1, 1);
        screen.set_color(12);
        screen.print_text("AXISPROBE", true);
        screen.locate(grid.rows - 1, grid.columns - 9);
        screen.set_color(15);
        screen.print_text("lower end", false);
        expect_shown(grid.columns == 40 ? "40 x 50" : "80 x 25");
    }
    // 40 columns: each cell 16 pixels wide; 50 rows of 8 lines spread over 480.
    screen.set_mode(Mode::text);
    screen.set_width(40, 50);
    screen.set_color(15);
    screen.print_text("\xDB", false);  // a full block in the top left cell
    FrameScratch scratch;
    std::vector<std::uint8_t> frame;
    frame_indices(screen, scratch, frame);
    EXPECT_EQ(frame[15], 15);
    EXPECT_EQ(frame[16], 0);
    EXPECT_EQ(frame[9 * frame_width], 15);   // line 9 of 480 is line 7 of 400
    EXPECT_EQ(frame[10 * frame_width], 0);
}

TEST_F(DisplayTest, OnlyChangedRowsAreSentAndAnUnchangedPictureIsNotPresented) {
    draw_colours();
    expect_shown("first");
    // Printed again as it stands: the screen's change count moves, its picture does not.
    screen.locate(5, 20);
    screen.set_color(14);
    screen.print_text("640 x 480, 16 colours", false);
    EXPECT_FALSE(display.draw());
    // A change in a few rows in the middle: the whole picture is still right.
    screen.draw_line(100, 200, 500, 203, 9);
    expect_shown("after a change of four rows");
}

TEST_F(DisplayTest, PresentsAtMostOncePerRefreshAndAModeChangeShowsAtOnce) {
    screen.set_mode(Mode::vga16);  // presented at once
    EXPECT_EQ(display.presents(), 1U);
    screen.draw_line(0, 0, 100, 0, 15);
    display.present_if_due();
    EXPECT_EQ(display.presents(), 1U);  // within the refresh interval
    rig.clock.sleep_until(display.last_present_us() + display.refresh_interval_us());
    display.present_if_due();
    EXPECT_EQ(display.presents(), 2U);
    EXPECT_EQ(display.presented_change(), screen.change_count());
    display.present_if_due();
    EXPECT_EQ(display.presents(), 2U);  // nothing new
}

// The window refuses nothing; the emulated adapter (Screen) alone says which grids exist.
TEST_F(DisplayTest, ShowsEveryModeAndGridTheProgramUses) {
    EXPECT_TRUE(display.can_show_mode(Mode::text));
    EXPECT_TRUE(display.can_show_mode(Mode::vga16));
    EXPECT_TRUE(display.can_show_grid(Mode::text, 40, 50));
    EXPECT_TRUE(display.can_show_grid(Mode::text, 80, 25));
    EXPECT_TRUE(display.can_show_grid(Mode::vga16, 80, 60));
    EXPECT_TRUE(display.can_show_grid(Mode::vga16, 80, 30));
}

}  // namespace
}  // namespace axisprobe::sdl
