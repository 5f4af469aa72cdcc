// Clipped drawing on an Image; lines by Bresenham's steps, circles as short chords.
#include "machine/canvas.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "machine/font.h"

namespace axisprobe {

Image blank_picture(int width, int height, int colour) {
    Image image;
    image.width = width;
    image.height = height;
    // Rows lie one after another without padding, the layout that dot's y * width + x index counts
    // on.
    image.pixels.assign(static_cast<std::size_t>(width * height),
                        static_cast<std::uint8_t>(colour));
    return image;
}

void dot(Image& image, int x, int y, int colour) {
    // Clipping for every shape here rests on this test, since they all draw through dot. Without
    // it, x = 10 on row 2 of a picture 10 wide would give index 30, the first pixel of row 3.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    image.pixels[static_cast<std::size_t>(y * image.width + x)] = static_cast<std::uint8_t>(colour);
}

void fill(Image& image, int x, int y, int width, int height, int colour) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            dot(image, column, row, colour);
        }
    }
}

void frame(Image& image, int x, int y, int width, int height, int colour) {
    // line draws both its ends, so a width of 0 would otherwise still mark pixels, at x and x - 1.
    if (width <= 0 || height <= 0) {
        return;
    }
    line(image, x, y, x + width - 1, y, colour);
    line(image, x, y + height - 1, x + width - 1, y + height - 1, colour);
    line(image, x, y, x, y + height - 1, colour);
    line(image, x + width - 1, y, x + width - 1, y + height - 1, colour);
}

void line(Image& image, int x1, int y1, int x2, int y2, int colour) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // dy is kept negative, so one error term serves both axes. From (0,0) to (3,1) it starts at 3
    // - 1 = 2, and the dots fall on (0,0), (1,0), (2,1) and (3,1).
    int error = dx + dy;
    for (;;) {
        dot(image, x1, y1, colour);
        if (x1 == x2 && y1 == y2) {
            return;
        }
        // Taken once before either step, so both tests judge the same error; when both pass, the
        // move is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void circle(Image& image, double cx, double cy, double r, int colour) {
    constexpr int chords = 96;
    // Starts at angle 0, where the last chord returns after a full turn. Each chord begins at the
    // rounded pixel where the previous one ended, so the outline has no gaps.
    int x0 = static_cast<int>(std::lround(cx + r));
    int y0 = static_cast<int>(std::lround(cy));
    for (int i = 1; i <= chords; ++i) {
        const double angle = 2 * std::numbers::pi * i / chords;
        const int x = static_cast<int>(std::lround(cx + r * std::cos(angle)));
        const int y = static_cast<int>(std::lround(cy + r * std::sin(angle)));
        line(image, x0, y0, x, y, colour);
        x0 = x;
        y0 = y;
    }
}

void text(Image& image, int x, int y, std::string_view s, int colour) {
    for (const char ch : s) {
        // Where char is signed, codes from 0x80 up would index below the table without the cast.
        const auto& glyph = font_8x8[static_cast<unsigned char>(ch)];
        for (int row = 0; row < glyph_px; ++row) {
            for (int column = 0; column < glyph_px; ++column) {
                // The high bit is the leftmost column: a row byte of 0x81 draws columns 0 and 7.
                if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0) {
                    dot(image, x + column, y + row, colour);
                }
            }
        }
        x += glyph_px;
    }
}

}  // namespace axisprobe
