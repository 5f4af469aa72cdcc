// The canvas shown below 640 x 480 device pixels: its picture is the frame scaled down by
// the machine's filter, redrawn region by region; at 640 x 480 and up the picture's own
// size again. And the present pace: a change of the rate read-out alone waits its turn.
#include <gtest/gtest.h>

#include <vector>

#include "../machine/fake_display.h"
#include "machine/frame.h"
#include "machine/scale_down.h"
#include "machine/screen.h"
#include "web/canvas_picture.h"
#include "web/present_pace.h"

namespace axisprobe::web {
namespace {

using axisprobe::testing::FakeDisplay;

// The canvas picture as 0xRRGGBB, to compare with the filter's own output.
std::vector<std::uint32_t> canvas_rgb(const CanvasPicture& picture) {
    std::vector<std::uint32_t> out;
    const std::uint8_t* p = picture.rgba();
    for (int i = 0; i < picture.width() * picture.height(); ++i, p += 4) {
        EXPECT_EQ(p[3], 0xFF);
        out.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
    return out;
}

std::vector<std::uint32_t> frame_scaled(const Screen& screen, int width, int height) {
    FrameScratch scratch;
    return scaled_down(frame_pixels(screen, scratch), frame_width, frame_height, width, height);
}

std::vector<Region> regions_of(const ChangedRegions& set) { return {set.begin(), set.end()}; }

TEST(WebCanvasScaled, BelowTheFrameSizeThePictureIsTheFrameScaledDown) {
    FakeDisplay display;
    Screen screen(display);
    screen.set_mode(Mode::vga16);
    screen.set_width(std::nullopt, 60);
    screen.set_color(12);
    screen.locate(10, 21);
    screen.print_text("128", false);
    CanvasPicture picture;
    picture.show_at(320, 240);
    EXPECT_EQ(regions_of(picture.update(screen)), (std::vector<Region>{{0, 0, 320, 240}}));
    EXPECT_EQ(picture.width(), 320);
    EXPECT_EQ(canvas_rgb(picture), frame_scaled(screen, 320, 240));
    // One digit changed: its cell alone (4 x 4 at half size) is redrawn.
    screen.locate(10, 23);
    screen.print_text("0", false);
    const ChangedRegions& changed = picture.update(screen);
    ASSERT_FALSE(changed.empty());
    EXPECT_TRUE((Region{88, 36, 4, 4}).contains(changed.bounds()));
    EXPECT_EQ(canvas_rgb(picture), frame_scaled(screen, 320, 240));

    // Another size below the frame's: drawn whole at it.
    picture.show_at(480, 360);
    EXPECT_EQ(regions_of(picture.update(screen)), (std::vector<Region>{{0, 0, 480, 360}}));
    EXPECT_EQ(canvas_rgb(picture), frame_scaled(screen, 480, 360));
    // A text mode is the window's stretched frame, scaled down.
    screen.set_mode(Mode::text);
    screen.set_width(40, 50);
    screen.print_text("AXISPROBE", true);
    picture.update(screen);
    EXPECT_EQ(canvas_rgb(picture), frame_scaled(screen, 480, 360));

    // From 640 x 480 up the picture is the screen's own, and a larger size changes nothing.
    picture.show_at(640, 480);
    EXPECT_EQ(regions_of(picture.update(screen)), (std::vector<Region>{{0, 0, 320, 400}}));
    picture.show_at(1280, 960);
    EXPECT_TRUE(picture.update(screen).empty());
    EXPECT_FALSE(picture.scaled_down());
}

// The monitor's rate read-out: row 35, columns 22 to 31 of the 80 x 60 grid.
constexpr QuietCells rate_cells{35, 35, 22, 31};

TEST(WebPresentPace, ARateChangeAloneWaitsItsIntervalAfterTheLastPresent) {
    FakeDisplay display;
    Screen screen(display);
    screen.set_mode(Mode::vga16);
    screen.set_width(std::nullopt, 60);
    PresentPace pace;
    pace.set_quiet_cells(rate_cells);
    const auto print = [&](int row, int column, const char* text) {
        screen.take_changes();
        screen.locate(row, column);
        screen.print_text(text, false);
    };
    print(35, 22, "%652.1");
    EXPECT_EQ(pace.wait_us(screen, 0), 0) << "nothing presented yet";
    pace.presented(1'000'000);
    struct Case {
        const char* what;
        int row;
        int column;
        const char* text;
        std::int64_t now_us;
        std::int64_t wait_us;
    };
    constexpr std::int64_t interval = PresentPace::quiet_interval_us;
    const Case cases[] = {
        {"the rate, at once", 35, 22, "%650.3", 1'000'000, interval},
        {"the rate, 30 ms on", 35, 22, "%651.0", 1'030'000, interval - 30'000},
        {"the rate, its interval over", 35, 24, "48", 1'000'000 + interval, 0},
        {"the rate's last cell", 35, 31, "9", 1'050'000, interval - 50'000},
        {"a cell beside it", 35, 32, "9", 1'050'000, 0},
        {"a fire button", 28, 22, "ON ", 1'050'000, 0},
        {"the row above", 34, 22, "9", 1'050'000, 0},
    };
    for (const Case& c : cases) {
        print(c.row, c.column, c.text);
        EXPECT_EQ(pace.wait_us(screen, c.now_us), c.wait_us) << c.what;
    }
    // The rate and something else together: at once.
    print(35, 22, "%600.0");
    screen.locate(28, 22);
    screen.print_text("OFF", false);
    EXPECT_EQ(pace.wait_us(screen, 1'010'000), 0);
    // Nothing changed: nothing waits.
    screen.take_changes();
    EXPECT_EQ(pace.wait_us(screen, 1'010'000), 0);
    // In a grid of 30 rows, and in a text mode, those cells are not the rate's.
    screen.set_width(std::nullopt, 30);
    print(25, 22, "7");
    EXPECT_EQ(pace.wait_us(screen, 1'010'000), 0);
    screen.set_mode(Mode::text);
    print(20, 22, "7");
    EXPECT_EQ(pace.wait_us(screen, 1'010'000), 0);
}

}  // namespace
}  // namespace axisprobe::web
