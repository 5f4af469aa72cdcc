// The code-page-437 code of a Unicode character, by the font's table.
#include "machine/cp437_code.h"

#include "machine/font.h"

namespace axisprobe {

std::optional<char> cp437_code(char32_t c) {
    if (c >= 0x20 && c < 0x7F) {
        return static_cast<char>(c);
    }
    for (int code = 0x80; code < 0x100; ++code) {
        if (cp437_to_unicode[static_cast<std::size_t>(code)] == c) {
            return static_cast<char>(code);
        }
    }
    return std::nullopt;
}

}  // namespace axisprobe
