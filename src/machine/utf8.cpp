// UTF-8: writing Unicode characters out, and reading typed text in.
#include "machine/utf8.h"

namespace axisprobe {

// Converts between code points and UTF-8 bytes one character at a time: append_utf8 adds to the
// caller's string, and take_utf8 eats from the front of the caller's view. Neither keeps state
// between calls, so a text is decoded by calling take_utf8 until its view is empty.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte carries the high bits: U+00E9 gives 0xC3 here, then 0xA9 from its low six
        // bits.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text must not be empty, since its first byte is read before any size check. Each path
// removes at least one byte, so a decoding loop ends.
char32_t take_utf8(std::string_view& text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    int length = 1;
    char32_t c = 0xFFFD;
    if (lead < 0x80) {
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        text.remove_prefix(1);
        return 0xFFFD;
    }
    if (text.size() < static_cast<std::size_t>(length)) {
        text.remove_prefix(text.size());
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // The byte that broke the sequence stays in text and starts the next character: E2 41
            // 42 gives U+FFFD, then 'A'.
            text.remove_prefix(static_cast<std::size_t>(i));
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return c;
}

}  // namespace axisprobe
