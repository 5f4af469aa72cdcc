// Image: a screen rectangle captured by Screen::capture and put back with XOR.
#pragma once

#include <cstdint>
#include <vector>

namespace axisprobe {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // colour indices, row by row

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

}  // namespace axisprobe
