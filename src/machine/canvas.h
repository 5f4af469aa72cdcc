// Drawing on an indexed picture (the report's page, the devices window): rectangles,
// lines, circles and 8 x 8 text, all clipped to the picture.
#pragma once

#include <string_view>

#include "machine/image.h"

namespace axisprobe {

inline constexpr int glyph_px = 8;

Image blank_picture(int width, int height, int colour);

void dot(Image& image, int x, int y, int colour);
// Both corners given by the top-left and the size; nothing for an empty size.
void fill(Image& image, int x, int y, int width, int height, int colour);
void frame(Image& image, int x, int y, int width, int height, int colour);
// Both ends included.
void line(Image& image, int x1, int y1, int x2, int y2, int colour);
void circle(Image& image, double cx, double cy, double r, int colour);
// Code-page-437 bytes in the 8 x 8 font, top-left at (x, y); only the glyphs' own pixels
// are drawn, so text can stand on anything.
void text(Image& image, int x, int y, std::string_view s, int colour);
inline int text_width(std::string_view s) { return static_cast<int>(s.size()) * glyph_px; }

}  // namespace axisprobe
