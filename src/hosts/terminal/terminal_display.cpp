// The text-only display and the writing of its text screen to a terminal.
#include "terminal/terminal_display.h"

#include <ostream>
#include <string>
#include <vector>

#include "machine/font.h"
#include "machine/utf8.h"

namespace axisprobe::terminal {

// Answers which display modes and grids a text-only machine can give, and prints the characters of
// a text screen to a stream.
bool TerminalDisplay::can_show_mode(Mode mode) { return mode == Mode::text; }

bool TerminalDisplay::can_show_grid(Mode mode, int columns, int rows) {
    return mode == Mode::text && columns == 80 && rows == 25;
}

void write_text_screen(const Screen& screen, std::ostream& out) {
    std::vector<std::string> lines;
    for (int row = 1; row <= screen.rows(); ++row) {
        std::string line;
        for (int column = 1; column <= screen.columns(); ++column) {
            // Cells hold code page 437 codes, so one cell can add several bytes to the line.
            append_utf8(line, cp437_to_unicode[screen.cell(row, column).ch]);
        }
        // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    // Only blank rows at the end go; those between written rows stay as empty lines.
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    out.flush();
}

}  // namespace axisprobe::terminal
