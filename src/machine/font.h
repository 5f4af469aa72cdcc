// The 8 x 8 code-page-437 font and each code's Unicode character (generated table).
#pragma once

#include <array>
#include <cstdint>

namespace axisprobe {

// Eight rows per glyph, top first; the most significant bit is the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 8>, 256> font_8x8;

// The Unicode character shown for each code-page-437 code (24 to 27 are the arrows).
extern const std::array<char32_t, 256> cp437_to_unicode;

}  // namespace axisprobe
