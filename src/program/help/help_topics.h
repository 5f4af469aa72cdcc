// The five help topics: their keys, menu lines and texts, as constant data.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "machine/key_string.h"

namespace axisprobe {

// Every line of every topic has this width, padded with spaces; a blank line is all spaces.
inline constexpr std::size_t help_line_width = 46;

struct HelpTopic {
    KeyString key;                // F1 to F5
    std::string_view menu_label;  // as the menu shows it
    int menu_row;
    int menu_colour;
    // Line 0 is the title, line 1 a blank line, then the body; the last line is blank.
    std::span<const std::string_view> lines;

    int last_line() const { return static_cast<int>(lines.size()) - 1; }
};

// In menu order, F1 first.
extern const std::array<HelpTopic, 5> help_topics;

}  // namespace axisprobe
