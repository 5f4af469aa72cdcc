// KeyString: the result of one keyboard poll, empty, one character, or NUL plus a scan code.
#pragma once

#include <array>
#include <cstdint>

namespace axisprobe {

// The length tells the three forms apart: 0 for no key, 1 for a character, 2 for NUL and a scan
// code. A char that a form does not use stays NUL, which the comparison relies on.
class KeyString {
public:
    constexpr KeyString() = default;

    // An ordinary key: one character (Esc is 27, Enter 13).
    static constexpr KeyString character(char c) { return KeyString(1, c, 0); }
    // A function or cursor key: NUL followed by its scan code.
    static constexpr KeyString extended(std::uint8_t scan) {
        // Scan codes above 127, such as 133 for F11, may turn negative as a char; scan_code casts
        // back to unsigned and recovers them.
        return KeyString(2, '\0', static_cast<char>(scan));
    }

    constexpr bool empty() const { return length_ == 0; }
    constexpr int size() const { return length_; }
    // The index must be 0 or 1 and is not checked against size(): on a one-character key, index 1
    // reads NUL.
    constexpr char operator[](int i) const { return chars_[static_cast<std::size_t>(i)]; }
    // Goes by length, not by a leading NUL, so character('\0') counts as an ordinary key.
    constexpr bool is_extended() const { return length_ == 2; }
    // Meaningful only when is_extended() is true; the other forms give 0.
    constexpr std::uint8_t scan_code() const { return static_cast<std::uint8_t>(chars_[1]); }

    // Compares the length as well as both chars. Without the length, an empty poll and
    // character('\0') would be equal.
    constexpr bool operator==(const KeyString&) const = default;

private:
    // Private, so that outside code builds keys through character and extended, and the length
    // fits the chars.
    constexpr KeyString(std::uint8_t length, char first, char second)
        : length_(length), chars_{first, second} {}

    std::uint8_t length_ = 0;
    std::array<char, 2> chars_{'\0', '\0'};
};

namespace keys {
// Equal to a default-constructed KeyString, the result of a poll that found no key.
inline constexpr KeyString none{};
inline constexpr KeyString f1 = KeyString::extended(59);
inline constexpr KeyString f2 = KeyString::extended(60);
inline constexpr KeyString f3 = KeyString::extended(61);
inline constexpr KeyString f4 = KeyString::extended(62);
inline constexpr KeyString f5 = KeyString::extended(63);
inline constexpr KeyString f6 = KeyString::extended(64);
inline constexpr KeyString f7 = KeyString::extended(65);
inline constexpr KeyString f8 = KeyString::extended(66);
inline constexpr KeyString f9 = KeyString::extended(67);
inline constexpr KeyString f10 = KeyString::extended(68);
// F11 and F12 do not continue the run of F1 to F10, which ends at 68, so a function key's code
// cannot be computed from its number alone.
inline constexpr KeyString f11 = KeyString::extended(133);
inline constexpr KeyString f12 = KeyString::extended(134);
inline constexpr KeyString home = KeyString::extended(71);
inline constexpr KeyString up = KeyString::extended(72);
inline constexpr KeyString page_up = KeyString::extended(73);
inline constexpr KeyString left = KeyString::extended(75);
inline constexpr KeyString right = KeyString::extended(77);
inline constexpr KeyString end = KeyString::extended(79);
inline constexpr KeyString down = KeyString::extended(80);
inline constexpr KeyString page_down = KeyString::extended(81);
inline constexpr KeyString insert = KeyString::extended(82);
inline constexpr KeyString del = KeyString::extended(83);
// From here on the keys are single characters, so is_extended() is false for them and they equal
// the same character made with KeyString::character.
inline constexpr KeyString esc = KeyString::character(27);
inline constexpr KeyString enter = KeyString::character(13);
inline constexpr KeyString backspace = KeyString::character(8);
inline constexpr KeyString tab = KeyString::character(9);
inline constexpr KeyString space = KeyString::character(' ');
}  // namespace keys

}  // namespace axisprobe
