// The window's 640 x 480 picture from the Screen, as colour indices or as ARGB pixels.
#include "machine/frame.h"

#include <array>

#include "machine/palette.h"

namespace axisprobe {

namespace {

// Built at compile time, so a pixel costs one lookup. The OR puts 0xFF in the top byte, which
// makes each colour opaque.
constexpr std::array<std::uint32_t, 16> argb_of = [] {
    std::array<std::uint32_t, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = 0xFF000000U | palette_rgb[i];
    }
    return table;
}();

void convert_row(const std::uint8_t* indices, std::uint32_t* out) {
    for (int x = 0; x < frame_width; ++x) {
        // The mask keeps the lookup within the 16 entries, whatever the upper four bits of the
        // byte hold.
        out[x] = argb_of[indices[x] & 0x0F];
    }
}

}  // namespace

// Divides source * to by from, rounding up, since pixel * from / to reaches source only once pixel
// * from >= source * to. With 400 rows shown on 480, source 1 gives (480 + 399) / 400 = 2: frame
// row 1 still shows row 0, row 2 shows row 1. The rounding holds for a source of 0 or more, and
// from must not be 0.
int first_showing(int source, int from, int to) {
    return static_cast<int>((static_cast<long long>(source) * to + from - 1) / from);
}

Region frame_region(const Screen& screen, const Region& picture_region) {
    const int width = screen.picture_width();
    const int height = screen.picture_height();
    const Region r = intersected(picture_region, Region{0, 0, width, height});
    if (r.empty()) {
        return Region{};
    }
    const int left = first_showing(r.x, width, frame_width);
    const int top = first_showing(r.y, height, frame_height);
    // The far edges are scaled as the first pixel past the region, so neighbouring regions meet
    // without gap or overlap. Picture row 0 of 400 runs from 0 to first_showing(1) = 2, a height
    // of 2.
    return Region{left, top, first_showing(r.right(), width, frame_width) - left,
                  first_showing(r.bottom(), height, frame_height) - top};
}

// The column map is the same for every row, so its divisions are done once. Both axes round down
// as first_showing assumes; changing the rounding here alone would make frame_region miss pixels.
void stretch_to_frame(const std::uint8_t* picture, int width, int height, std::uint8_t* out) {
    std::array<int, frame_width> column_of{};
    for (int x = 0; x < frame_width; ++x) {
        column_of[static_cast<std::size_t>(x)] = x * width / frame_width;
    }
    for (int y = 0; y < frame_height; ++y) {
        // Rounding down keeps the last line inside the picture: with 400 rows, 479 * 400 / 480 is
        // 399.
        const std::uint8_t* row = picture + static_cast<std::size_t>(y * height / frame_height) *
                                                static_cast<std::size_t>(width);
        std::uint8_t* line = out + static_cast<std::size_t>(y) * frame_width;
        for (int x = 0; x < frame_width; ++x) {
            line[x] = row[column_of[static_cast<std::size_t>(x)]];
        }
    }
}

// The caller owns neither result: the pointer leads into the Screen or into scratch, and the next
// text-mode call with the same scratch overwrites the latter.
const std::uint8_t* frame_pixels(const Screen& screen, FrameScratch& scratch) {
    if (screen.mode() == Mode::vga16) {
        return screen.pixels().data();
    }
    int width = 0;
    int height = 0;
    screen.render(scratch.render, width, height);
    scratch.stretched.resize(static_cast<std::size_t>(frame_width) * frame_height);
    stretch_to_frame(scratch.render.data(), width, height, scratch.stretched.data());
    return scratch.stretched.data();
}

void rows_to_argb(const std::uint8_t* frame, int first_row, int rows, std::uint32_t* out,
                  int pitch_pixels) {
    // frame points at the whole picture but out at the first converted row, so only the source
    // offset includes first_row.
    for (int y = 0; y < rows; ++y) {
        convert_row(frame + static_cast<std::size_t>(first_row + y) * frame_width,
                    out + static_cast<std::ptrdiff_t>(y) * pitch_pixels);
    }
}

}  // namespace axisprobe
