// The monitor's lower left panel: where the fire buttons, the sample rate and the command
// legend stand and in which colours, and the blocks that the monitor, the calibration and
// the help viewer blank there. Whatever draws these or blanks part of the panel takes its
// places from this one table, as the axes' files take theirs from monitor/axes.h; the
// calibration's prompts and the help viewer's lines are their own.
#pragma once

#include <array>
#include <string_view>

#include "monitor/axes.h"
#include "screen/blank_rows.h"

namespace axisprobe {

// A label and, from value_column on the same row, the value it names.
struct PanelReadout {
    int row;
    int label_column;
    int colour;  // the label's
    std::string_view label;
    int value_column;
};

// Fire buttons A and B, indexed by Button.
inline constexpr std::array<PanelReadout, 2> fire_buttons = {{
    {.row = 28, .label_column = 6, .colour = 9, .label = "Fire Button A :", .value_column = 22},
    {.row = 30, .label_column = 6, .colour = 9, .label = "Fire Button B :", .value_column = 22},
}};
inline constexpr int fire_on_colour = 9;   // "ON "
inline constexpr int fire_off_colour = 1;  // "OFF"

// The rate's value is printed in the label's colour, over the blanks of sample_rate_value.
inline constexpr PanelReadout sample_rate{
    .row = 35, .label_column = 5, .colour = 14, .label = "Sample Rate Hz :", .value_column = 22};
inline constexpr BlankBlock sample_rate_value{
    .first_row = 35, .last_row = 35, .column = 22, .blanks = 10};

// One line of the command legend, from legend_column.
struct LegendLine {
    int row;
    int colour;
    std::string_view text;
};

inline constexpr int legend_column = 5;

// In the order they are written: the help line last, after the two null lines below it.
// Codes 24 to 27 are the arrows of the display's character set.
inline constexpr std::array<LegendLine, 5> legend = {{
    {.row = 38, .colour = 9, .text = "QUIT                F1"},
    {.row = 40, .colour = 15, .text = "CALIBRATE NULL      F2"},
    {.row = 44, .colour = y_axis.colour, .text = "SET Y NULL          \x18 \x19"},
    {.row = 46, .colour = x_axis.colour, .text = "SET X NULL          \x1b \x1a"},
    {.row = 42, .colour = 10, .text = "HELP                F3"},
}};

// The blocks cleared in the panel; columns 1 to 47 are x 0 to 375, left of the plot.
// Below the rate: the legend and the jump messages, as a help topic opens over them and as
// they are written again after a visit to help.
inline constexpr BlankBlock panel_below_rate{
    .first_row = 38, .last_row = 54, .column = 1, .blanks = 47};
// The help menu's, which takes the rate's row too.
inline constexpr BlankBlock help_menu_block{
    .first_row = 35, .last_row = 54, .column = 1, .blanks = 47};
// The calibration's: the legend and the jump messages as it starts, the prompts of the step
// before as each later step begins, and the last prompts before the summary.
inline constexpr BlankBlock calibration_start_block{
    .first_row = 38, .last_row = 53, .column = 1, .blanks = 43};
inline constexpr BlankBlock calibration_prompts_block{
    .first_row = 38, .last_row = 46, .column = 5, .blanks = 43};
inline constexpr BlankBlock calibration_summary_block{
    .first_row = 38, .last_row = 46, .column = 5, .blanks = 46};

}  // namespace axisprobe
