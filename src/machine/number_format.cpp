// Number formats of Screen: free format and pictures, with rounding on the exact
// decimal expansion of the value.
#include "machine/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "machine/faults.h"

namespace axisprobe {

std::string format_number(std::int16_t n) {
    char buf[8];
    int len = 0;
    int magnitude = n < 0 ? -static_cast<int>(n) : n;
    buf[len++] = n < 0 ? '-' : ' ';
    char digits[6];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) {
        buf[len++] = digits[--count];
    }
    buf[len++] = ' ';
    return std::string(buf, static_cast<std::size_t>(len));
}

namespace {

struct Picture {
    int integer_positions = 0;
    int decimals = 0;
    bool point = false;
};

// Longer pictures than any screen row are refused, which also bounds the digit buffers.
constexpr std::size_t max_picture_length = 64;

Picture parse_picture(std::string_view picture) {
    if (picture.size() > max_picture_length) {
        throw DisplayFault("picture for print_using too long");
    }
    Picture p;
    bool any_hash = false;
    for (const char c : picture) {
        if (c == '#') {
            any_hash = true;
            (p.point ? p.decimals : p.integer_positions) += 1;
        } else if (c == '.' && !p.point) {
            p.point = true;
        } else {
            throw DisplayFault("bad picture for print_using");
        }
    }
    if (!any_hash) {
        throw DisplayFault("bad picture for print_using");
    }
    return p;
}

// The exact decimal expansion of a finite, non-negative double: integer digits (no
// leading zeros, "0" for none) and at least min_fraction fractional digits.
// A double m * 2^e has at most -e fractional digits, so printing that many with %f
// gives every digit exactly and rounds nothing.
struct Expansion {
    // Large enough for 309 integer digits and the 1,126 fractional digits of the
    // smallest subnormal.
    char digits[1500];
    int integer_length = 0;
    int length = 0;  // integer digits followed by fractional digits
};

void expand(double magnitude, int min_fraction, Expansion& out) {
    if (magnitude == std::floor(magnitude) && magnitude < 9.0e18) {
        // Whole numbers (all the counts) need no printf.
        auto whole = static_cast<std::uint64_t>(magnitude);
        char rev[20];
        int count = 0;
        do {
            rev[count++] = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        int len = 0;
        while (count > 0) {
            out.digits[len++] = rev[--count];
        }
        out.integer_length = len;
        for (int i = 0; i < min_fraction; ++i) {
            out.digits[len++] = '0';
        }
        out.length = len;
        return;
    }
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    int precision = 53 - exponent;
    if (precision < min_fraction) {
        precision = min_fraction;
    }
    if (precision < 0) {
        precision = 0;
    }
    char text[sizeof out.digits + 2];
    const int n = std::snprintf(text, sizeof text, "%.*f", precision, magnitude);
    int len = 0;
    int integer_length = -1;
    for (int i = 0; i < n && len < static_cast<int>(sizeof out.digits); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            out.digits[len++] = c;
        } else if (integer_length < 0) {
            integer_length = len;  // the decimal point, whatever the locale makes it
        }
    }
    out.integer_length = integer_length < 0 ? len : integer_length;
    out.length = len;
}

// Adds one to the last of digits[0..count); returns true when the carry runs out of
// the front (all nines), leaving zeros.
bool increment(char* digits, int count) {
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

std::string exponential(const Expansion& e, int significant, bool negative) {
    int first = 0;
    while (first < e.length && e.digits[first] == '0') {
        ++first;
    }
    int exponent10 = e.integer_length - 1 - first;
    char mantissa[max_picture_length];
    for (int i = 0; i < significant; ++i) {
        mantissa[i] = first + i < e.length ? e.digits[first + i] : '0';
    }
    const char dropped = first + significant < e.length ? e.digits[first + significant] : '0';
    if (dropped >= '5' && increment(mantissa, significant)) {
        mantissa[0] = '1';  // 9.99 became 10.0: one place more
        ++exponent10;
    }
    std::string out = "%";
    if (negative) {
        out += '-';
    }
    out += mantissa[0];
    if (significant > 1) {
        out += '.';
        out.append(mantissa + 1, static_cast<std::size_t>(significant - 1));
    }
    out += 'E';
    out += exponent10 < 0 ? '-' : '+';
    const int abs_exponent = exponent10 < 0 ? -exponent10 : exponent10;
    if (abs_exponent < 10) {
        out += '0';
    }
    out += std::to_string(abs_exponent);
    return out;
}

}  // namespace

std::string format_using(std::string_view picture, double value) {
    const Picture p = parse_picture(picture);
    if (std::isnan(value)) {
        return "%NAN";
    }
    const bool negative = value < 0;
    if (std::isinf(value)) {
        return negative ? "%-INF" : "%INF";
    }

    Expansion e;
    expand(std::fabs(value), p.decimals + 1, e);

    // Round the magnitude to the picture's decimals on the first dropped digit.
    char rounded[sizeof e.digits + 1];
    const int kept = e.integer_length + p.decimals;
    rounded[0] = '0';  // room for a carry out of the front
    std::memcpy(rounded + 1, e.digits, static_cast<std::size_t>(kept));
    if (e.digits[kept] >= '5') {
        increment(rounded, kept + 1);
    }
    // Integer digits without leading zeros, one "0" when the integer part is 0.
    const char* integer_digits = rounded;
    int integer_length = e.integer_length + 1;
    while (integer_length > 1 && integer_digits[0] == '0') {
        ++integer_digits;
        --integer_length;
    }
    const char* decimal_digits = rounded + 1 + e.integer_length;

    const int needed = integer_length + (negative ? 1 : 0);
    const int surplus = needed - p.integer_positions;
    if (surplus > 4) {
        return exponential(e, p.integer_positions + p.decimals, negative);
    }

    std::string out;
    if (surplus > 0) {
        out += '%';
    } else {
        out.append(static_cast<std::size_t>(-surplus), ' ');
    }
    if (negative) {
        out += '-';
    }
    out.append(integer_digits, static_cast<std::size_t>(integer_length));
    if (p.point) {
        out += '.';
        out.append(decimal_digits, static_cast<std::size_t>(p.decimals));
    }
    return out;
}

}  // namespace axisprobe
