// The changed regions a Screen reports to its host: each operation marks what it changed,
// an operation that changes nothing marks nothing, and the regions always hold every
// changed pixel of the picture (and of the stretched frame of a text mode).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fake_display.h"
#include "machine/changed_regions.h"
#include "machine/frame.h"
#include "machine/screen.h"
#include "frame_indices.h"

namespace axisprobe {
namespace {

using testing::FakeDisplay;

std::vector<Region> regions_of(const ChangedRegions& changes) {
    return std::vector<Region>(changes.begin(), changes.end());
}

TEST(ChangedRegions, MergesWithoutWasteKeepsApartAndStaysWithinItsSize) {
    ChangedRegions set;
    set.add(Region{0, 0, 8, 16});
    set.add(Region{8, 0, 8, 16});  // beside it: one rectangle
    // The two rectangles fill the 16 x 16 box exactly, so joining them marks no pixel that was not
    // marked before.
    EXPECT_EQ(regions_of(set), (std::vector<Region>{{0, 0, 16, 16}}));
    set.add(Region{2, 2, 4, 4});  // inside it: nothing new
    set.add(Region{0, 0, 0, 5});  // empty: nothing
    EXPECT_EQ(set.size(), 1U);
    set.add(Region{100, 100, 8, 8});  // far away: kept apart
    // Joined, the two would become a box of 108 x 108, which is 11664 pixels for the 320 that were
    // marked.
    EXPECT_EQ(set.size(), 2U);
    set.add(Region{0, 0, 200, 200});  // holding both: replaces them
    EXPECT_EQ(regions_of(set), (std::vector<Region>{{0, 0, 200, 200}}));

    // Many scattered rectangles: never more than the set's size, every one still held.
    set.clear();
    std::vector<Region> added;
    for (int i = 0; i < 40; ++i) {
        const Region r{(i * 97) % 600, (i * 53) % 440, 5 + i % 7, 3 + i % 5};
        added.push_back(r);
        set.add(r);
        ASSERT_LE(set.size(), ChangedRegions::max_regions);
    }
    for (const Region& r : added) {
        bool held = false;
        // One region must hold the whole rectangle; being covered by several pieces together does
        // not count.
        for (const Region& e : set) {
            held = held || e.contains(r);
        }
        EXPECT_TRUE(held) << r.x << "," << r.y;
    }
}

struct RegionCase {
    const char* what;
    std::function<void(Screen&)> act;
    std::vector<Region> marked;
};

// Each operation on a vga16 screen at 80 x 30 that holds "AB" at row 1, a line and an
// image, with the changes taken just before it.
TEST(ScreenChanges, EachOperationMarksWhatItChangedAndNothingElse) {
    // On this grid a cell is 640 / 80 = 8 pixels wide and 480 / 30 = 16 high, and locate counts
    // rows and columns from 1. Row 1, column 2 is therefore {8, 0, 8, 16}. The mark covers the
    // whole cell, not just the pixels where the letters differ.
    const std::vector<RegionCase> cases = {
        {"the same text again",
         [](Screen& s) {
             s.locate(1, 1);
             s.print_text("AB", false);
         },
         {}},
        {"a new character",
         [](Screen& s) {
             s.locate(1, 2);
             s.print_text("C", false);
         },
         {{8, 0, 8, 16}}},
        {"the same character in a new colour",
         [](Screen& s) {
             s.locate(1, 1);
             s.set_color(9);
             s.print_text("A", false);
         },
         {{0, 0, 8, 16}}},
        {"the same line again", [](Screen& s) { s.draw_line(10, 100, 40, 100, 12); }, {}},
        {"a longer line over it",
         [](Screen& s) { s.draw_line(10, 100, 50, 100, 12); },
         {{41, 100, 10, 1}}},
        {"a diagonal line",
         [](Screen& s) { s.draw_line(300, 300, 310, 305, 3); },
         {{300, 300, 11, 6}}},
        {"an image",
         [](Screen& s) {
             // The same image is already there, so this XOR takes it away again. Its two coloured
             // pixels lie in opposite corners, so the box around them is the full 3 x 2.
             Image image{3, 2, {1, 0, 0, 0, 0, 2}};
             s.put_xor(200, 210, image);
         },
         {{200, 210, 3, 2}}},
        {"an image of colour 0",
         [](Screen& s) {
             Image image{3, 2, std::vector<std::uint8_t>(6, 0)};
             s.put_xor(200, 210, image);
         },
         {}},
        {"scrolling the window",
         [](Screen& s) {
             // Rows 3 to 5 start at y = 2 * 16 = 32 and are 3 * 16 = 48 high. The cursor goes to
             // the window's last row so that the line end scrolls. The window is marked at full
             // width although its rows are blank here.
             s.set_text_window(3, 5);
             s.locate(5, 1);
             s.print_text("", true);
         },
         {{0, 32, 640, 48}}},
        {"clear", [](Screen& s) { s.clear(); }, {{0, 0, 640, 480}}},
        {"a new grid", [](Screen& s) { s.set_width(std::nullopt, 60); }, {{0, 0, 640, 480}}},
        {"text mode 40 x 50",
         [](Screen& s) {
             // The mark takes the size of the final picture, 40 * 8 by 50 * 8, and nothing marked
             // for the 80 x 25 picture in between remains beside it.
             s.set_mode(Mode::text);
             s.set_width(40, 50);
         },
         {{0, 0, 320, 400}}},
    };
    for (const RegionCase& c : cases) {
        FakeDisplay display;
        Screen screen{display};
        screen.set_mode(Mode::vga16);
        screen.print_text("AB", false);
        // Both ends are drawn, so the line fills x = 10 to 40. The case that draws on to 50 in the
        // same colour changes just 41 to 50, hence a region 10 wide from x = 41.
        screen.draw_line(10, 100, 40, 100, 12);
        screen.put_xor(200, 210, Image{3, 2, {1, 0, 0, 0, 0, 2}});
        EXPECT_TRUE(screen.has_changes());
        // Taking the changes empties the set; otherwise the marks of this setup would show up in
        // the result of the case.
        screen.take_changes();
        EXPECT_FALSE(screen.has_changes()) << c.what;
        c.act(screen);
        EXPECT_EQ(regions_of(screen.take_changes()), c.marked) << c.what;
    }
}

TEST(ScreenChanges, TextModeCellsAreEightByEightOfTheirOwnPicture) {
    FakeDisplay display;
    Screen screen{display};
    screen.set_mode(Mode::text);  // 80 x 25: a picture of 640 x 200
    EXPECT_EQ(regions_of(screen.take_changes()), (std::vector<Region>{{0, 0, 640, 200}}));
    screen.locate(3, 5);
    screen.print_text("x", false);
    const std::vector<Region> marked = regions_of(screen.take_changes());
    EXPECT_EQ(marked, (std::vector<Region>{{32, 16, 8, 8}}));
    // The frame stretches 200 lines to 480: that cell's 8 lines become rows 39 to 57.
    EXPECT_EQ(frame_region(screen, marked[0]), (Region{32, 39, 8, 19}));
    screen.locate(3, 5);
    screen.print_text("x", false);
    EXPECT_FALSE(screen.has_changes());
}

// Random work on every grid: after each burst the pixels of the picture, and of the
// frame the window shows, that differ from before lie in the regions marked.
TEST(ScreenChanges, RegionsHoldEveryChangedPixelOfThePictureAndTheFrame) {
    struct Grid {
        Mode mode;
        int columns;
        int rows;
    };
    const Grid grids[] = {{Mode::vga16, 80, 60}, {Mode::vga16, 80, 30}, {Mode::text, 40, 50},
                          {Mode::text, 80, 25},  {Mode::text, 40, 25},  {Mode::text, 80, 50}};
    // The seed is fixed, so a failing burst comes back in the next run of the same build.
    std::mt19937 random(7);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (const Grid grid : grids) {
        FakeDisplay display;
        Screen screen{display};
        screen.set_mode(grid.mode);
        screen.set_width(grid.columns, grid.rows);
        // Setting the mode and the width marks the whole picture. Left in, that mark would cover
        // every pixel, and the first burst would prove nothing.
        screen.take_changes();
        FrameScratch scratch;
        std::vector<std::uint8_t> picture;
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        screen.render(picture, width, height);
        frame_indices(screen, scratch, frame);
        for (int burst = 0; burst < 60; ++burst) {
            // pick(6) is drawn anew at each test of the loop; a burst still has at least one
            // operation and at most six.
            for (int op = 0; op < 1 + pick(6); ++op) {
                screen.set_color(pick(16));
                const int kind = grid.mode == Mode::vga16 ? pick(4) : pick(2);
                if (kind == 0) {
                    const int rows = screen.window_bottom() - screen.window_top() + 1;
                    screen.locate(screen.window_top() + pick(rows), 1 + pick(grid.columns));
                    screen.print_text(std::string(static_cast<std::size_t>(1 + pick(6)),
                                                  static_cast<char>('A' + pick(3))),
                                      pick(4) == 0);
                } else if (kind == 1) {
                    // The top is row 1 to 3 and the bottom lies one to three rows above the grid's
                    // last, so even 25 rows leave a window of many rows to scroll.
                    screen.set_text_window(1 + pick(3), grid.rows - 1 - pick(3));
                    screen.locate(screen.window_bottom(), 1);
                    screen.print_text("z", true);
                } else if (kind == 2) {
                    // The ends run from -80 to 719 and from -60 to 539, beyond the 640 x 480
                    // picture on all four sides, so lines that are cut off at an edge are tried
                    // too.
                    screen.draw_line(pick(800) - 80, pick(600) - 60, pick(800) - 80,
                                     pick(600) - 60);
                } else {
                    Image image{1 + pick(12), 1 + pick(12), {}};
                    for (int i = 0; i < image.width * image.height; ++i) {
                        image.pixels.push_back(static_cast<std::uint8_t>(pick(3)));
                    }
                    // The right edge is at most 619 + 12 = 631 and the lower one 459 + 12 = 471,
                    // so the image stays inside the picture.
                    screen.put_xor(pick(620), pick(460), image);
                }
            }
            const ChangedRegions changes = screen.take_changes();
            ASSERT_LE(changes.size(), ChangedRegions::max_regions);
            const auto held = [](const ChangedRegions& set, int x, int y) {
                for (const Region& r : set) {
                    if (r.contains(Region{x, y, 1, 1})) {
                        return true;
                    }
                }
                return false;
            };
            std::vector<std::uint8_t> now;
            screen.render(now, width, height);
            ChangedRegions in_frame;
            for (const Region& r : changes) {
                in_frame.add(frame_region(screen, r));
            }
            std::vector<std::uint8_t> frame_now;
            frame_indices(screen, scratch, frame_now);
            int missed = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const auto i = static_cast<std::size_t>(y * width + x);
                    // Counts changed pixels that no region holds. A region larger than needed is
                    // not noticed here; exact sizes are checked in the test of single operations.
                    missed += now[i] != picture[i] && !held(changes, x, y) ? 1 : 0;
                }
            }
            // The frame is checked on its own, because a region that is right for the picture
            // could still lose a row when frame_region stretches it.
            for (int y = 0; y < frame_height; ++y) {
                for (int x = 0; x < frame_width; ++x) {
                    const auto i = static_cast<std::size_t>(y * frame_width + x);
                    missed += frame_now[i] != frame[i] && !held(in_frame, x, y) ? 1 : 0;
                }
            }
            ASSERT_EQ(missed, 0) << grid.columns << "x" << grid.rows << " burst " << burst;
            picture = now;
            frame = frame_now;
        }
    }
}

}  // namespace
}  // namespace axisprobe
