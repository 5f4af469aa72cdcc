// The canvas's picture: the Screen's picture at its own pixel size (640 x 480 in vga16, a
// text grid at 8 x 8 pixels a cell) as RGBA bytes, brought up to date region by region.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/changed_regions.h"
#include "machine/screen.h"

namespace axisprobe::web {

class CanvasPicture {
public:
    // Takes the screen's changes and brings the RGBA copy up to date. Returns rectangles
    // that hold every pixel whose colour is new, each the bounds of the new pixels within
    // one of the screen's changed regions: the whole picture the first time and after a
    // change of its size, none when the screen shows what it showed.
    const ChangedRegions& update(Screen& screen);

    int width() const { return width_; }
    int height() const { return height_; }
    // width() x height() pixels, each four bytes R, G, B, A, row by row.
    const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(rgba_.data()); }

private:
    void convert(const Region& region);

    std::vector<std::uint8_t> rendered_;  // a text mode's picture, drawn from its cells
    std::vector<std::uint8_t> shown_;     // the colour indices the RGBA copy holds
    std::vector<std::uint32_t> rgba_;
    ChangedRegions updated_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace axisprobe::web
