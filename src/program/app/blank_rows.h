// Text is erased by overwriting: blank_rows prints a run of spaces at the same column of
// each row of a block, the program's one way of clearing part of a panel.
#pragma once

#include <string_view>

namespace axisprobe {

// Out is a Screen or anything with its locate and print_text (the monitor's StepScreen).
template <class Out>
void blank_rows(Out& out, int first_row, int last_row, int column, int blanks) {
    constexpr std::string_view spaces =
        "                                                                                ";
    const std::string_view run = spaces.substr(0, static_cast<std::size_t>(blanks));
    for (int row = first_row; row <= last_row; ++row) {
        out.locate(row, column);
        out.print_text(run, true);
    }
}

}  // namespace axisprobe
