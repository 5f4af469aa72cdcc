// The canvas's picture: finding the changed rectangle and converting it to RGBA.
#include "web/canvas_picture.h"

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

Region CanvasPicture::update(const Screen& screen) {
    const std::uint8_t* picture = nullptr;
    int width = Screen::width_px;
    int height = Screen::height_px;
    if (screen.mode() == Mode::vga16) {
        picture = screen.pixels().data();
    } else {
        screen.render(rendered_, width, height);
        picture = rendered_.data();
    }
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width != width_ || height != height_ || shown_.size() != size) {
        width_ = width;
        height_ = height;
        shown_.assign(picture, picture + size);
        rgba_.resize(size);
        const Region all{0, 0, width, height};
        convert(all);
        return all;
    }
    const auto row = [&](const std::uint8_t* pixels, int y) {
        return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    };
    const auto row_same = [&](int y) {
        return std::memcmp(row(picture, y), row(shown_.data(), y), static_cast<std::size_t>(width)) == 0;
    };
    int top = 0;
    while (top < height && row_same(top)) {
        ++top;
    }
    if (top == height) {
        return {};
    }
    int bottom = height - 1;
    while (row_same(bottom)) {
        --bottom;
    }
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* now = row(picture, y);
        const std::uint8_t* was = row(shown_.data(), y);
        for (int x = 0; x < left; ++x) {
            if (now[x] != was[x]) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (now[x] != was[x]) {
                right = x;
                break;
            }
        }
    }
    const Region changed{left, top, right - left + 1, bottom - top + 1};
    for (int y = top; y <= bottom; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(left);
        std::memcpy(shown_.data() + start, picture + start, static_cast<std::size_t>(changed.width));
    }
    convert(changed);
    return changed;
}

void CanvasPicture::convert(const Region& region) {
    for (int y = region.y; y < region.y + region.height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                  static_cast<std::size_t>(region.x);
        for (int x = 0; x < region.width; ++x) {
            rgba_[start + static_cast<std::size_t>(x)] = rgba_of[shown_[start + static_cast<std::size_t>(x)] & 0x0F];
        }
    }
}

}  // namespace axisprobe::web
