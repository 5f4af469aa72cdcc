// The monitor's two axes: where each axis's caption, count and null read-outs, bar graph,
// null marker and jump message stand, and in which colour. The layout, the read-outs, the
// nulls and the jump detector all take their places from this one table.
#pragma once

#include <array>
#include <string_view>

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

inline constexpr MonitorAxis y_axis{
    12, 6, "Y AXIS", 8, 10, "Null Set Value : ", 95,
    {"BM 30,168;U6;R3;D6;L3",
     "BM 90,168;U6; BM 96,168;L3;U3;R3;U3;L3;BM 99,168;R3;U6;L3;D3;R3;L3;D3",
     "BM 150,168;L3;U3;R3;U3;L3;BM 153,168;R3;U3;L3;U3;R3;BM 159,168;R3;U3;L3;D3;U6;R3"},
    2, 52, "Y", 50, "Y AXIS ROLL OVER AT", "Y AXIS FLAT SPOT AT"};

inline constexpr MonitorAxis x_axis{
    11, 16, "X AXIS", 18, 20, "Null Set value : ", 175,
    {"BM 30,88;U6;R3;D6;L3",
     "BM 90,88;U6; BM 96,88;L3;U3;R3;U3;L3;BM 99,88;R3;U6;L3;D3;R3;L3;D3",
     "BM 150,88;L3;U3;R3;U3;L3;BM 153,88;R3;U3;L3;U3;R3;BM 159,88;R3;U3;L3;D3;U6;R3"},
    26, 29, "X", 52, "X AXIS ROLL OVER AT", "X AXIS FLAT SPOT AT"};

}  // namespace axisprobe
