// The monitor's two axes: where each axis's caption, count and null read-outs, bar graph,
// null marker, pointer offset and jump message stand, and in which colour. The layout, the
// read-outs, the nulls and the jump detector all take their places from this one table.
#pragma once

#include <array>
#include <string_view>

#include "screen/blank_rows.h"

namespace axisprobe {

struct MonitorAxis {
    int colour;  // everything of the axis but its null marker and its bar's scale numerals
    int caption_row;
    std::string_view caption;
    int count_row;  // "Measured Value :" and the count
    int null_row;   // the null label and the null-set value
    std::string_view null_label;
    int bar_y;  // the bar graph's line; the null marker stands below it from this y
    // "0", "128" and "256": drawn right after this axis's bar, so in its colour, above the
    // other axis's bar.
    std::array<std::string_view, 3> scale;
    int letter_row;  // the axis's letter beside the plot
    int letter_column;
    std::string_view letter;
    // The pointer mapping's constant: position = 1.5 x count + rnd(1.5 x null) + offset_base.
    int offset_base;
    int jump_row;  // the jump message
    std::string_view roll_over;
    std::string_view flat_spot;
};

// The columns both axes share.
inline constexpr int caption_column = 10;
inline constexpr int label_column = 5;
inline constexpr int count_column = 22;  // three columns, through "###"
inline constexpr int null_column = 21;   // free format: the sign's blank first
inline constexpr int jump_column = 2;
inline constexpr int jump_blanks = 30;  // what clears a message once it has aged

inline constexpr MonitorAxis y_axis{
    .colour = 12,
    .caption_row = 6,
    .caption = "Y AXIS",
    .count_row = 8,
    .null_row = 10,
    .null_label = "Null Set Value : ",
    .bar_y = 95,
    .scale = {"BM 30,168;U6;R3;D6;L3",
              "BM 90,168;U6; BM 96,168;L3;U3;R3;U3;L3;BM 99,168;R3;U6;L3;D3;R3;L3;D3",
              "BM 150,168;L3;U3;R3;U3;L3;BM 153,168;R3;U3;L3;U3;R3;BM 159,168;R3;U3;L3;D3;U6;R3"},
    .letter_row = 2,
    .letter_column = 52,
    .letter = "Y",
    .offset_base = -188,
    .jump_row = 50,
    .roll_over = "Y AXIS ROLL OVER AT",
    .flat_spot = "Y AXIS FLAT SPOT AT",
};

inline constexpr MonitorAxis x_axis{
    .colour = 11,
    .caption_row = 16,
    .caption = "X AXIS",
    .count_row = 18,
    .null_row = 20,
    .null_label = "Null Set value : ",
    .bar_y = 175,
    .scale = {"BM 30,88;U6;R3;D6;L3",
              "BM 90,88;U6; BM 96,88;L3;U3;R3;U3;L3;BM 99,88;R3;U6;L3;D3;R3;L3;D3",
              "BM 150,88;L3;U3;R3;U3;L3;BM 153,88;R3;U3;L3;U3;R3;BM 159,88;R3;U3;L3;D3;U6;R3"},
    .letter_row = 26,
    .letter_column = 29,
    .letter = "X",
    .offset_base = 36,
    .jump_row = 52,
    .roll_over = "X AXIS ROLL OVER AT",
    .flat_spot = "X AXIS FLAT SPOT AT",
};

// The row of the axis's jump message, as the detector blanks it.
constexpr BlankBlock jump_message_block(const MonitorAxis& axis) {
    return {.first_row = axis.jump_row,
            .last_row = axis.jump_row,
            .column = jump_column,
            .blanks = jump_blanks};
}

}  // namespace axisprobe
