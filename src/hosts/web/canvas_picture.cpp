// The canvas's picture: the new pixels of each changed region, converted to RGBA.
#include "web/canvas_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "machine/palette.h"

namespace axisprobe::web {

namespace {

// A colour as the four bytes R, G, B, A in memory.
constexpr std::array<std::uint32_t, 16> rgba_of = [] {
    static_assert(std::endian::native == std::endian::little);
    std::array<std::uint32_t, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::uint32_t rgb = palette_rgb[i];
        table[i] = 0xFF000000U | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
    }
    return table;
}();

}  // namespace

const ChangedRegions& CanvasPicture::update(Screen& screen) {
    updated_.clear();
    const ChangedRegions changes = screen.take_changes();
    const std::uint8_t* picture = nullptr;
    int width = 0;
    int height = 0;
    if (screen.mode() == Mode::vga16) {
        picture = screen.pixels().data();
        width = Screen::width_px;
        height = Screen::height_px;
    } else {
        screen.render(rendered_, width, height);
        picture = rendered_.data();
    }
    const Region whole{0, 0, width, height};
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width != width_ || height != height_ || shown_.size() != size) {
        width_ = width;
        height_ = height;
        shown_.assign(picture, picture + size);
        rgba_.resize(size);
        convert(whole);
        updated_.add(whole);
        return updated_;
    }
    for (const Region& change : changes) {
        const Region fresh = take_new_pixels(picture, shown_.data(), width_, intersected(change, whole));
        if (!fresh.empty()) {
            convert(fresh);
            updated_.add(fresh);
        }
    }
    return updated_;
}

void CanvasPicture::convert(const Region& region) {
    for (int y = region.y; y < region.bottom(); ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                  static_cast<std::size_t>(region.x);
        for (std::size_t i = start; i < start + static_cast<std::size_t>(region.width); ++i) {
            rgba_[i] = rgba_of[shown_[i] & 0x0F];
        }
    }
}

}  // namespace axisprobe::web
