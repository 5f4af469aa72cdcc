// The draw-string interpreter: one parser, run once to check the string and once to
// carry it out.
#include "machine/draw_string.h"

#include <cstdint>

#include "machine/faults.h"

namespace axisprobe {

namespace {

// Reads a string of one-letter drawing commands, moves a pen by them and hands each visible stroke
// to a line sink. The same parser runs twice over the string: the first pass changes nothing and
// throws DisplayFault on a malformed command, and the second draws and moves the pen. A faulty
// string therefore leaves the pen and the picture as they were. Parsing must not depend on the
// pen, or the two passes could take different paths.
constexpr std::int64_t pen_limit = 1'000'000'000;
// Five digits reach 99999 at most, so number can build its value in an int without overflow.
constexpr int max_digits = 5;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes 64 bits so that a sum beyond the limit arrives whole and is cut here, not wrapped in an
// int.
int clamp_pen(std::int64_t v) {
    if (v > pen_limit) {
        return static_cast<int>(pen_limit);
    }
    if (v < -pen_limit) {
        return static_cast<int>(-pen_limit);
    }
    return static_cast<int>(v);
}

class Interpreter {
public:
    Interpreter(std::string_view s, Pen& pen, LineSink line, bool execute)
        : s_(s), pen_(pen), line_(line), execute_(execute) {}

    void run() {
        for (;;) {
            skip_separators();
            if (at_end()) {
                return;
            }
            char command = upper(s_[pos_++]);
            bool blind = false;
            if (command == 'B') {
                blind = true;
                skip_spaces();
                // B applies to the very next command and spaces may come between them, but a ";"
                // may not. The letter is checked before it is consumed.
                if (at_end() || !is_move(upper(s_[pos_]))) {
                    throw DisplayFault("draw string: B must be followed by a move");
                }
                command = upper(s_[pos_++]);
            }
            switch (command) {
                case 'C': {
                    const int n = required_number(false);
                    // Larger numbers become 15. Negative ones cannot occur, as a minus sign is no
                    // digit and faults in required_number.
                    colour(n > 15 ? 15 : n);
                    break;
                }
                case 'M': {
                    // A comma may end x but not y. number leaves the comma unread, so it is tested
                    // and stepped over here.
                    const int x = required_number(true);
                    skip_spaces();
                    if (at_end() || s_[pos_] != ',') {
                        throw DisplayFault("draw string: M needs x,y");
                    }
                    ++pos_;
                    const int y = required_number(false);
                    move_to(x, y, blind);
                    break;
                }
                // Up lowers y, so y grows downward; E, F, G and H are the diagonals.
                case 'U': relative(0, -1, blind); break;
                case 'D': relative(0, 1, blind); break;
                case 'L': relative(-1, 0, blind); break;
                case 'R': relative(1, 0, blind); break;
                case 'E': relative(1, -1, blind); break;
                case 'F': relative(1, 1, blind); break;
                case 'G': relative(-1, 1, blind); break;
                case 'H': relative(-1, -1, blind); break;
                default: throw DisplayFault("draw string: unknown command");
            }
        }
    }

private:
    static bool is_move(char c) {
        switch (c) {
            case 'M':
            case 'U':
            case 'D':
            case 'L':
            case 'R':
            case 'E':
            case 'F':
            case 'G':
            case 'H': return true;
            default: return false;
        }
    }

    bool at_end() const { return pos_ >= s_.size(); }

    void skip_spaces() {
        while (!at_end() && s_[pos_] == ' ') {
            ++pos_;
        }
    }

    void skip_separators() {
        while (!at_end() && (s_[pos_] == ' ' || s_[pos_] == ';')) {
            ++pos_;
        }
    }

    // Reads digits (spaces between them ignored); -1 when there are none. A number ends
    // at a ";" (consumed), a letter, the end, or where comma_ends, a ",".
    int number(bool comma_ends) {
        skip_spaces();
        int value = 0;
        int digits = 0;
        while (!at_end() && is_digit(s_[pos_])) {
            // Leading zeros count as digits too, so "000001" faults.
            if (++digits > max_digits) {
                throw DisplayFault("draw string: number of more than five digits");
            }
            value = value * 10 + (s_[pos_] - '0');
            ++pos_;
            // Skipping spaces inside the loop joins digits across them: "1 2" reads as 12.
            skip_spaces();
        }
        if (digits == 0) {
            return -1;
        }
        if (at_end() || is_letter(s_[pos_]) || (comma_ends && s_[pos_] == ',')) {
            return value;
        }
        // The ";" is consumed here, whereas a letter stays unread as the next command.
        if (s_[pos_] == ';') {
            ++pos_;
            return value;
        }
        throw DisplayFault("draw string: number not ended by ';' or a command");
    }

    int required_number(bool comma_ends) {
        const int n = number(comma_ends);
        if (n < 0) {
            throw DisplayFault("draw string: number expected");
        }
        return n;
    }

    void colour(int c) {
        if (execute_) {
            pen_.colour = c;
        }
    }

    void relative(int dx, int dy, bool blind) {
        // The number must be read in both passes, before execute_ is tested, or the checking pass
        // would take its digits for a command.
        const int n = number(false);
        // A missing number means one unit, while a written 0 stays 0. From (10, 10), "E5" goes to
        // (15, 5) and a bare "E" to (11, 9).
        const std::int64_t units = n < 0 ? 1 : n;
        if (execute_) {
            move_to(clamp_pen(pen_.x + dx * units), clamp_pen(pen_.y + dy * units), blind);
        }
    }

    void move_to(int x, int y, bool blind) {
        if (!execute_) {
            return;
        }
        if (!blind) {
            // The line starts at the pen's old place, so it must be drawn before the pen moves. A
            // blind move skips the line but still moves the pen.
            line_.draw(line_.context, pen_.x, pen_.y, x, y, pen_.colour);
        }
        pen_.x = x;
        pen_.y = y;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    Pen& pen_;
    LineSink line_;
    bool execute_;
};

}  // namespace

void run_draw_string(std::string_view s, Pen& pen, LineSink line) {
    // The checking pass must come first: its exception keeps the second pass from running at all.
    Interpreter(s, pen, line, false).run();
    Interpreter(s, pen, line, true).run();
}

}  // namespace axisprobe
