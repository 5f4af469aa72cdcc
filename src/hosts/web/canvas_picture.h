// The canvas's picture: the Screen's picture at its own pixel size (640 x 480 in vga16, a
// text grid at 8 x 8 pixels a cell) as RGBA bytes, brought up to date region by region;
// or, where the canvas is shown below 640 x 480 device pixels, the window's 640 x 480
// frame scaled down to the shown size by area averaging, as the desktop window shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/changed_regions.h"
#include "machine/frame.h"
#include "machine/image.h"
#include "machine/scale_down.h"
#include "machine/screen.h"

namespace axisprobe::web {

// An indexed picture in the sixteen colours as RGBA bytes, row by row.
std::vector<std::uint8_t> rgba_of(const Image& picture);

class CanvasPicture {
public:
    // The canvas is shown at width x height device pixels (none: at the picture's own
    // size). Below 640 x 480 the picture becomes the frame scaled down to that size, so
    // that the browser shows it pixel for pixel and drops no row of a glyph; from 640 x 480
    // up it is the Screen's picture at its own size, which the browser enlarges. The next
    // update gives the whole picture when this changes what the picture is.
    void show_at(int width, int height);

    // Takes the screen's changes and brings the RGBA copy up to date. Returns rectangles
    // that hold every pixel whose colour is new, each the bounds of the new pixels within
    // one of the screen's changed regions: the whole picture the first time and after a
    // change of its size, none when the screen shows what it showed.
    const ChangedRegions& update(Screen& screen);

    int width() const { return width_; }
    int height() const { return height_; }
    bool scaled_down() const { return scale_down_.has_value(); }
    // width() x height() pixels, each four bytes R, G, B, A, row by row.
    const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(rgba_.data()); }

private:
    void convert(const Region& region);
    void update_scaled_down(const Screen& screen, const ChangedRegions& changes);
    void scale(const Region& shown_region);

    std::vector<std::uint8_t> rendered_;  // a text mode's picture, drawn from its cells
    std::vector<std::uint8_t> shown_;     // the colour indices the RGBA copy holds
    std::vector<std::uint32_t> rgba_;
    std::optional<ScaleDown> scale_down_;
    FrameScratch scratch_;
    ChangedRegions updated_;
    int width_ = 0;
    int height_ = 0;
    bool must_redraw_ = true;
};

}  // namespace axisprobe::web
