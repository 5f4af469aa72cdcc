// The live display read back from its window surface (SDL's dummy video driver): what it
// shows is the Screen's picture, scaled (below its size by area averaging) and bordered as
// the window shows it, after any run of partial updates as after a full redraw; nothing is
// presented when nothing changed; the window keeps its minimum size, also as the X server
// sees it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "machine/frame.h"
#include "machine/palette.h"
#include "machine/scale_down.h"
#include "machine/screen.h"
#include "sdl/sdl_display.h"
#include "sdl_rig.h"
#include "../machine/frame_indices.h"

// Under X, SDL starts D-Bus and Xlib, which keep allocations to the end; the leak checker
// of a sanitizer build is told they are theirs (this file's process is the SDL tests').
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\n";
}

namespace axisprobe::sdl {
namespace {

using testing::SdlRig;

// The window's surface as 0xRRGGBB.
std::vector<std::uint32_t> read_surface(SDL_Surface* surface) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(surface->w) *
                                   static_cast<std::size_t>(surface->h));
    EXPECT_EQ(
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, out.data(), surface->w * 4),
        0)
        << SDL_GetError();
    for (std::uint32_t& p : out) {
        p &= 0xFFFFFF;
    }
    return out;
}

// The window a person should see: the frame scaled to nearest pixel into the picture's
// rectangle (below the frame's size, scaled down by area averaging), black around it.
std::vector<std::uint32_t> expected_window(const Screen& screen, int width, int height,
                                           const PictureLayout& layout) {
    FrameScratch scratch;
    std::vector<std::uint8_t> frame;
    frame_indices(screen, scratch, frame);
    std::vector<std::uint32_t> out(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (layout.below_frame_size()) {
        const std::vector<std::uint32_t> shown =
            scaled_down(frame.data(), frame_width, frame_height, layout.width, layout.height);
        for (int y = 0; y < layout.height; ++y) {
            std::copy_n(
                shown.begin() + static_cast<std::ptrdiff_t>(y * layout.width), layout.width,
                out.begin() + static_cast<std::ptrdiff_t>((layout.y + y) * width + layout.x));
        }
        return out;
    }
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const int fx = x * frame_width / layout.width;
            const int fy = y * frame_height / layout.height;
            out[static_cast<std::size_t>((layout.y + y) * width + layout.x + x)] =
                palette_rgb[frame[static_cast<std::size_t>(fy * frame_width + fx)]];
        }
    }
    return out;
}

struct DisplayTest : ::testing::Test {
    SdlRig rig;
    SdlDisplay display{rig.clock};
    Screen screen{display};

    DisplayTest() { display.attach(screen); }

    void resize(int width, int height) {
        SDL_SetWindowSize(display.window(), width, height);
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            if (event.type == SDL_WINDOWEVENT) {
                display.window_event(event.window);
            }
        }
    }

    // Draws and presents, then compares the whole window with what it should show.
    void expect_shown(const std::string& what) {
        display.draw();
        display.present();
        SDL_Surface* surface = display.surface();
        ASSERT_NE(surface, nullptr) << what;
        const std::vector<std::uint32_t> shown = read_surface(surface);
        const std::vector<std::uint32_t> want =
            expected_window(screen, surface->w, surface->h, display.layout());
        int wrong = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            wrong += shown[i] != want[i] ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << what << " in a window of " << surface->w << " x " << surface->h;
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

// The size is picture_size_in's (tests/machine); here where it lies.
TEST(PictureLayout, TheFittedSizeInTheMiddle) {
    struct Case {
        int width;
        int height;
        PictureLayout layout;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},      {1280, 960, {0, 0, 1280, 960}},
        {1400, 1000, {60, 20, 1280, 960}}, {2000, 960, {360, 0, 1280, 960}},
        {1279, 960, {0, 0, 1279, 959}},    {800, 700, {0, 50, 800, 600}},
        {1000, 600, {100, 0, 800, 600}},   {320, 240, {0, 0, 320, 240}},
        {700, 525, {30, 22, 640, 480}},
    };
    for (const Case& c : cases) {
        const PictureLayout got = PictureLayout::for_window(c.width, c.height);
        EXPECT_EQ(got.x, c.layout.x) << c.width << " x " << c.height;
        EXPECT_EQ(got.y, c.layout.y) << c.width << " x " << c.height;
        EXPECT_EQ(got.width, c.layout.width) << c.width << " x " << c.height;
        EXPECT_EQ(got.height, c.layout.height) << c.width << " x " << c.height;
    }
}

TEST_F(DisplayTest, Vga16IsShownPixelForPixelScaledAndBordered) {
    draw_colours();
    expect_shown("1x");
    for (const auto& [width, height] :
         {std::pair{1280, 960}, std::pair{1400, 1000}, std::pair{900, 600}, std::pair{320, 240},
          std::pair{480, 360}, std::pair{500, 400}}) {
        resize(width, height);
        expect_shown("resized");
    }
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
    EXPECT_EQ(frame[9 * frame_width], 15);  // line 9 of 480 is line 7 of 400
    EXPECT_EQ(frame[10 * frame_width], 0);
}

// Work like the monitor's (images moved by XOR, read-outs printed, lines) in bursts, each
// presented by its changes alone: the window then equals the whole picture drawn afresh,
// at whole steps, with borders, at a fractional scale and scaled down, and in the text
// modes.
TEST_F(DisplayTest, PartialUpdatesShowWhatAFullRedrawShows) {
    std::mt19937 random(11);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Image sprite{13, 13, {}};
    for (int i = 0; i < 13 * 13; ++i) {
        sprite.pixels.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 14 : 0));
    }
    for (const auto& [width, height] :
         {std::pair{640, 480}, std::pair{1400, 1000}, std::pair{900, 600}, std::pair{320, 240},
          std::pair{457, 350}}) {
        resize(width, height);
        draw_colours();
        screen.set_width(std::nullopt, 60);
        expect_shown("start");
        int sprite_x = 300;
        int sprite_y = 200;
        screen.put_xor(sprite_x, sprite_y, sprite);
        for (int burst = 0; burst < 40; ++burst) {
            for (int pass = 0; pass < 1 + pick(8); ++pass) {
                screen.put_xor(sprite_x, sprite_y, sprite);
                sprite_x = std::clamp(sprite_x + pick(21) - 10, 0, 620);
                sprite_y = std::clamp(sprite_y + pick(21) - 10, 0, 460);
                screen.put_xor(sprite_x, sprite_y, sprite);
                screen.set_color(pick(16));
                screen.locate(1 + pick(58), 1 + pick(70));
                screen.print_number(static_cast<std::int16_t>(pick(256)), false);
                if (pick(4) == 0) {
                    screen.draw_line(pick(640), pick(480), pick(640), pick(480), pick(16));
                }
            }
            display.draw();
            display.present();
        }
        expect_shown("after partial updates");
    }
    screen.set_mode(Mode::text);
    screen.set_width(40, 50);
    for (int burst = 0; burst < 30; ++burst) {
        screen.set_color(pick(16));
        screen.locate(1 + pick(49), 1 + pick(35));
        screen.print_text(
            std::string(static_cast<std::size_t>(1 + pick(5)), static_cast<char>('A' + pick(26))),
            false);
        display.draw();
        display.present();
    }
    expect_shown("text mode after partial updates");
}

TEST_F(DisplayTest, NothingIsPresentedWhenNothingChangedAndLittleWhenLittleDid) {
    draw_colours();
    resize(1280, 960);
    expect_shown("first");
    EXPECT_EQ(display.pixels_sent(), 1280U * 960U);
    // Printed again as it stands: the picture does not change, nothing is presented.
    screen.locate(5, 20);
    screen.set_color(14);
    screen.print_text("640 x 480, 16 colours", false);
    EXPECT_FALSE(display.wants_present());
    // Changed and changed back before the present: marked, but nothing to show.
    screen.locate(5, 20);
    screen.print_text("   ", false);
    screen.locate(5, 20);
    screen.print_text("640", false);
    EXPECT_TRUE(display.wants_present());
    EXPECT_FALSE(display.draw());
    const std::uint64_t presents = display.presents();
    rig.clock.sleep_until(display.next_present_us());
    display.present_if_due();
    EXPECT_EQ(display.presents(), presents);
    // One character: no more than its 8 x 16 cell at twice the size is sent.
    screen.locate(5, 20);
    screen.print_text("7", false);
    expect_shown("one character");
    EXPECT_GT(display.pixels_sent(), 0U);
    EXPECT_LE(display.pixels_sent(), 16U * 32U);
    // Scaled down to the smallest window, three quarters of the size, the character's
    // 8 x 16 cell falls on at most 7 x 13 window pixels.
    resize(480, 360);
    expect_shown("three quarters");
    screen.locate(5, 20);
    screen.print_text("8", false);
    expect_shown("one character at three quarters");
    EXPECT_GT(display.pixels_sent(), 0U);
    EXPECT_LE(display.pixels_sent(), 7U * 13U);
}

TEST_F(DisplayTest, PresentsAtMostOncePerRefreshAndAModeChangeShowsAtOnce) {
    screen.set_mode(Mode::vga16);  // presented at once
    EXPECT_EQ(display.presents(), 1U);
    screen.draw_line(0, 0, 100, 0, 15);
    display.present_if_due();
    EXPECT_EQ(display.presents(), 1U);  // within the refresh interval
    rig.clock.sleep_until(display.last_present_start_us() + display.refresh_interval_us());
    display.present_if_due();
    EXPECT_EQ(display.presents(), 2U);
    EXPECT_FALSE(display.wants_present());
    rig.clock.sleep_until(display.next_present_us());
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

TEST_F(DisplayTest, TheWindowKeepsItsMinimumSize) {
    int width = 0;
    int height = 0;
    SDL_GetWindowMinimumSize(display.window(), &width, &height);
    EXPECT_EQ(width, 480);  // the smallest size whose digits can be read
    EXPECT_EQ(height, 360);
}

// An X server of its own for one test, on a display number it picks itself.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: SDL connects, leaves and connects again as it starts, and a
            // client that connects while the server resets after its last client is refused.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

// Under X the window manager learns the minimum from the window's WM_NORMAL_HINTS, which
// the X window must still carry once the display has set itself up; the title is the
// window's _NET_WM_NAME.
TEST(DisplayUnderX, TheWindowManagerIsToldTheMinimumSizeAndTakesEveryTitle) {
    const std::string tools =
        command_output("command -v Xvfb && command -v xprop && command -v xdotool");
    if (tools.find("xdotool") == std::string::npos) {
        GTEST_SKIP() << "needs Xvfb, xprop and xdotool";
    }
    Xvfb server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_RENDER_DRIVER");
    SdlLibrary library;
    ASSERT_TRUE(library.visible_display()) << SDL_GetError();
    LiveClock clock;
    SdlDisplay display(clock);
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SDL_PumpEvents();
    const std::string hints = command_output("xprop -display " + server.display() +
                                             " -name AXISPROBE WM_NORMAL_HINTS 2>&1");
    EXPECT_NE(hints.find("program specified minimum size: 480 by 360"), std::string::npos) << hints;

    // A stick's name that Xlib refuses as a title (an Armenian letter and a space) is still
    // named, in its ASCII form; one it takes is shown as it is.
    const auto shown_title = [&] {
        SDL_PumpEvents();
        return command_output("xprop -display " + server.display() +
                              " -id \"$(xdotool search --name '^AXISPROBE' | head -1)\" "
                              "_NET_WM_NAME 2>&1");
    };
    display.set_title("AXISPROBE: Caf\xC3\xA9 Pad, axes 0,1, buttons 0,1");
    EXPECT_NE(shown_title().find("= \"AXISPROBE: Caf\xC3\xA9 Pad, axes 0,1, buttons 0,1\""),
              std::string::npos)
        << shown_title();
    display.set_title("AXISPROBE: \xD4\xB1 Pad, axes 0,1, buttons 0,1");
    EXPECT_NE(shown_title().find("= \"AXISPROBE: \\\\u0531 Pad, axes 0,1, buttons 0,1\""),
              std::string::npos)
        << shown_title();
}

}  // namespace
}  // namespace axisprobe::sdl
