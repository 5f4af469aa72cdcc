// The 640 x 480 picture the window shows: vga16 as it is, and a text mode's picture
// stretched to fill the same 4:3 area (40-column cells twice as wide, 25-row cells twice
// as tall, then 400 lines spread over 480, as a monitor of the period showed them).
#pragma once

#include <cstdint>
#include <vector>

#include "machine/screen.h"

namespace axisprobe {

// The window shows the picture of the Screen's graphics mode, whose size is the Screen's.
inline constexpr int frame_width = Screen::width_px;
inline constexpr int frame_height = Screen::height_px;

// Buffers kept between frames so that presenting allocates nothing.
struct FrameScratch {
    std::vector<std::uint8_t> render;
    std::vector<std::uint8_t> stretched;
};

// The frame's 640 x 480 colour indices, row by row: the Screen's own pixels in vga16, the
// stretched text picture (held in scratch) otherwise.
const std::uint8_t* frame_pixels(const Screen& screen, FrameScratch& scratch);

// The first of `to` pixels whose source (pixel * from / to, rounded down) is at least
// `source`, for a span of `from` source pixels shown on `to`: where a scaled picture's
// region starts.
int first_showing(int source, int from, int to);

// The part of the frame that shows a region of the Screen's picture (see
// Screen::take_changes): the same region in vga16; in a text mode every frame pixel whose
// stretched source lies in it.
Region frame_region(const Screen& screen, const Region& picture_region);

// A picture of width x height colour indices stretched to 640 x 480, nearest pixel.
void stretch_to_frame(const std::uint8_t* picture, int width, int height, std::uint8_t* out);

// Rows first_row .. first_row + rows - 1 of a frame as 0xAARRGGBB pixels into out (the
// first of them), whose rows are pitch_pixels apart.
void rows_to_argb(const std::uint8_t* frame, int first_row, int rows, std::uint32_t* out,
                  int pitch_pixels);

}  // namespace axisprobe
