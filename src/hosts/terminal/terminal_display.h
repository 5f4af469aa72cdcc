// The text-only display of a machine without a graphical one: it gives the text mode's own
// 80 x 25 grid and nothing else, so the program takes its display-requirement path.
#pragma once

#include <iosfwd>

#include "machine/display.h"
#include "machine/screen.h"

namespace axisprobe::terminal {

class TerminalDisplay : public Display {
public:
    bool can_show_mode(Mode mode) override;
    bool can_show_grid(Mode mode, int columns, int rows) override;
};

// Writes the text screen's rows as UTF-8 lines, trailing blanks trimmed, up to the last row
// that holds anything but blanks.
void write_text_screen(const Screen& screen, std::ostream& out);

}  // namespace axisprobe::terminal
