// A picture shown smaller than its own size, by area averaging: each shown pixel is the
// mean, in linear light, of the picture's pixels under its area, so that no row or column
// of a glyph is dropped (a one-pixel stroke becomes a fainter one, never none).
#pragma once

#include <cstdint>
#include <vector>

#include "machine/changed_regions.h"

namespace axisprobe {

class ScaleDown {
public:
    // A picture of from_width x from_height colour indices shown at to_width x to_height;
    // every size at least 1. Meant for sizes up to the picture's own (a larger one gives
    // the area average too, which blurs the picture's edges).
    ScaleDown(int from_width, int from_height, int to_width, int to_height);

    int from_width() const { return columns_.from; }
    int from_height() const { return rows_.from; }
    int to_width() const { return columns_.to; }
    int to_height() const { return rows_.to; }

    // The shown pixels whose area holds part of a region of the picture: those to paint
    // again when that region changed.
    Region shown_region(const Region& picture_region) const;

    // The shown pixels of shown_region (clipped to the shown picture) from the picture's
    // colour indices, as 0xRRGGBB; out is the region's first pixel, its rows pitch_pixels
    // apart.
    void scale(const std::uint8_t* picture, const Region& shown_region, std::uint32_t* out,
               int pitch_pixels) const;

private:
    // One direction: shown pixel i covers the picture's pixels first[i] .. first[i] +
    // count[i] - 1, each by weight[i * most + k] (in 1/to of a picture pixel; a shown
    // pixel's weights add up to from).
    struct Axis {
        int from = 0;
        int to = 0;
        int most = 0;
        std::vector<int> first;
        std::vector<int> count;
        std::vector<std::uint32_t> weight;

        Axis(int from_pixels, int to_pixels);
    };

    Axis columns_;
    Axis rows_;
};

// The whole picture scaled, to_width x to_height pixels 0xRRGGBB row by row.
std::vector<std::uint32_t> scaled_down(const std::uint8_t* picture, int from_width, int from_height,
                                       int to_width, int to_height);

// A colour channel (0 to 255) in linear light, 0 to 65535, and back, rounded to the
// nearest channel value: the two conversions the average is made between.
std::uint16_t linear_light(std::uint8_t channel);
std::uint8_t channel_of_light(std::uint16_t light);

}  // namespace axisprobe
