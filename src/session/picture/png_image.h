// Indexed-colour PNG pictures in the sixteen-colour palette: encoding for snapshots and
// reports, and decoding so that tests can compare pictures by content.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace axisprobe::session {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // colour indices 0 to 15, row by row
};

// A 4-bit indexed PNG with the sixteen-colour palette. Indices above 15 are taken modulo 16.
std::vector<std::uint8_t> encode_png(int width, int height,
                                     const std::vector<std::uint8_t>& pixels);

// Reads back an indexed PNG (as encode_png writes); nothing if it is not one.
std::optional<IndexedPicture> decode_png(const std::vector<std::uint8_t>& bytes);

}  // namespace axisprobe::session
