// The canvas's picture: the new pixels of each changed region, converted to RGBA, or
// scaled down to the canvas's shown size.
#include "web/canvas_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "machine/palette.h"

namespace axisprobe::web {

namespace {

// 0xRRGGBB as the bytes R, G, B, A in memory.
constexpr std::uint32_t rgba_from_rgb(std::uint32_t rgb) {
    static_assert(std::endian::native == std::endian::little);
    return 0xFF000000U | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Each colour index as those four bytes.
constexpr std::array<std::uint32_t, 16> rgba_table = [] {
    std::array<std::uint32_t, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = rgba_from_rgb(palette_rgb[i]);
    }
    return table;
}();

}  // namespace

std::vector<std::uint8_t> rgba_of(const Image& picture) {
    std::vector<std::uint8_t> rgba(picture.pixels.size() * 4);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        std::memcpy(&rgba[i * 4], &rgba_table[picture.pixels[i] & 0x0F], 4);
    }
    return rgba;
}

// Chooses between the two kinds of picture and sets must_redraw_ whenever the kind or the scaled
// size changes, since shown_ and rgba_ then hold the wrong layout. Repeating the same size costs
// nothing.
void CanvasPicture::show_at(int width, int height) {
    // One short side is enough: 1000 x 400 counts as below, while a zero or negative size means
    // the picture's own size.
    const bool below = width > 0 && height > 0 && (width < frame_width || height < frame_height);
    if (!below) {
        // Only leaving the scaled form needs a redraw here, and one already due must not be
        // forgotten.
        must_redraw_ = must_redraw_ || scale_down_.has_value();
        scale_down_.reset();
        return;
    }
    if (!scale_down_ || scale_down_->to_width() != width || scale_down_->to_height() != height) {
        scale_down_.emplace(frame_width, frame_height, width, height);
        must_redraw_ = true;
    }
}

const ChangedRegions& CanvasPicture::update(Screen& screen) {
    updated_.clear();
    const ChangedRegions changes = screen.take_changes();
    if (scale_down_) {
        update_scaled_down(screen, changes);
        return updated_;
    }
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
    if (must_redraw_ || width != width_ || height != height_ || shown_.size() != size) {
        must_redraw_ = false;
        width_ = width;
        height_ = height;
        shown_.assign(picture, picture + size);
        rgba_.resize(size);
        convert(whole);
        updated_.add(whole);
        return updated_;
    }
    for (const Region& change : changes) {
        const Region fresh =
            take_new_pixels(picture, shown_.data(), width_, intersected(change, whole));
        if (!fresh.empty()) {
            convert(fresh);
            updated_.add(fresh);
        }
    }
    return updated_;
}

// Here shown_ holds the unscaled frame while width_ and height_ are the scaled size, so
// comparisons with shown_ must use frame_width as the row length, never width_.
void CanvasPicture::update_scaled_down(const Screen& screen, const ChangedRegions& changes) {
    const std::uint8_t* frame = frame_pixels(screen, scratch_);
    const auto size = static_cast<std::size_t>(frame_width) * frame_height;
    if (must_redraw_ || shown_.size() != size) {
        must_redraw_ = false;
        width_ = scale_down_->to_width();
        height_ = scale_down_->to_height();
        shown_.assign(frame, frame + size);
        rgba_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        const Region whole{0, 0, width_, height_};
        scale(whole);
        updated_.add(whole);
        return;
    }
    for (const Region& change : changes) {
        const Region fresh =
            take_new_pixels(frame, shown_.data(), frame_width, frame_region(screen, change));
        if (!fresh.empty()) {
            // From here on the region counts in scaled pixels, the unit that the canvas and rgba_
            // use.
            const Region shown = scale_down_->shown_region(fresh);
            scale(shown);
            updated_.add(shown);
        }
    }
}

void CanvasPicture::scale(const Region& shown_region) {
    std::uint32_t* first =
        rgba_.data() + static_cast<std::size_t>(shown_region.y) * static_cast<std::size_t>(width_) +
        static_cast<std::size_t>(shown_region.x);
    scale_down_->scale(shown_.data(), shown_region, first, width_);
    for (int y = 0; y < shown_region.height; ++y) {
        std::uint32_t* row = first + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = 0; x < shown_region.width; ++x) {
            row[x] = rgba_from_rgb(row[x]);
        }
    }
}

void CanvasPicture::convert(const Region& region) {
    for (int y = region.y; y < region.bottom(); ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                  static_cast<std::size_t>(region.x);
        for (std::size_t i = start; i < start + static_cast<std::size_t>(region.width); ++i) {
            rgba_[i] = rgba_table[shown_[i] & 0x0F];
        }
    }
}

}  // namespace axisprobe::web
