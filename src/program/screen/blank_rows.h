// Text is erased by overwriting: blank_rows prints a run of spaces at the same column of
// each row of a block, the program's one way of clearing part of a panel.
#pragma once

#include <string_view>

namespace axisprobe {

// Rows first_row to last_row, from column on, blanks columns wide.
struct BlankBlock {
    int first_row;
    int last_row;
    int column;
    int blanks;
};

// Out is a Screen or anything with its locate and print_text (the monitor's StepScreen).
template <class Out>
void blank_rows(Out& out, const BlankBlock& block) {
    constexpr std::string_view spaces =
        "                                                                                ";
    const std::string_view run = spaces.substr(0, static_cast<std::size_t>(block.blanks));
    for (int row = block.first_row; row <= block.last_row; ++row) {
        out.locate(row, block.column);
        out.print_text(run, true);
    }
}

}  // namespace axisprobe
