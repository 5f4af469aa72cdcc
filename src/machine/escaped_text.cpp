// Escaping outside text for messages: what passes as it is, and \xHH for the rest.
#include "machine/escaped_text.h"

#include "machine/utf8.h"

namespace axisprobe {

namespace {

// The length of the well-formed UTF-8 sequence at the start of s that is no control
// character (C1 controls such as U+009B act on a terminal as ESC [ does), or 0.
std::size_t printable_utf8_length(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07U;
    } else {
        return 0;
    }
    if (s.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80U) {
            return 0;
        }
        c = (c << 6) | (byte(i) & 0x3FU);
    }
    const char32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};  // below: overlong or C1
    if (c < least[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

// Built piece by piece: g++ 12 at -O3 sees a false overlap in "'" + std::string(s).
std::string escaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(s[i]);
            ++i;
        } else if (const std::size_t n = printable_utf8_length(s.substr(i)); n > 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\\x";
            out.push_back("0123456789abcdef"[c >> 4]);
            out.push_back("0123456789abcdef"[c & 0x0FU]);
            ++i;
        }
    }
    return out;
}

std::string ascii_escaped(std::string_view s) {
    const std::string shown = escaped(s);
    std::string out;
    out.reserve(shown.size());
    std::string_view rest = shown;
    while (!rest.empty()) {
        if (static_cast<unsigned char>(rest.front()) < 0x80) {
            out.push_back(rest.front());
            rest.remove_prefix(1);
            continue;
        }
        // What escaped() let through beyond ASCII is well-formed UTF-8.
        const char32_t c = take_utf8(rest);
        out += "\\u";
        const int digits = c > 0xFFFF ? (c > 0xFFFFF ? 6 : 5) : 4;
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
            out.push_back("0123456789abcdef"[(c >> shift) & 0x0FU]);
        }
    }
    return out;
}

std::string in_quotes(std::string_view s) {
    std::string out;
    out.push_back('\'');
    out += escaped(s);
    out.push_back('\'');
    return out;
}

}  // namespace axisprobe
