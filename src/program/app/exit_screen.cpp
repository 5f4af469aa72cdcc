// The exit screen after F1: the credits in yellow, one key, and the end of the program.
#include "app/exit_screen.h"

#include <string_view>

#include "machine/faults.h"

namespace axisprobe {

namespace {

struct CreditLine {
    int row;
    std::string_view text;
};

// All at column 10; row 10 stays empty.
constexpr CreditLine credit_lines[] = {
    {5, "AXISPROBE 3.01, a joystick test and calibration utility"},
    {6, "by the AXISPROBE developers, 2026"},
    {7, "This program is free: you may use it as often as you like"},
    {8, "and share copies of it with anyone, at no charge."},
    {9, "We welcome your comments and bug reports. Write to:"},
    {11, "AXISPROBE Project"},
    {12, "Comments and bug reports:"},
    {13, "see the README that comes with it"},
};

}  // namespace

void show_exit_screen(StepScreen& out, Devices& devices) {
    out.clear();
    out.set_mode(Mode::text);
    out.set_width(80, std::nullopt);
    out.set_color(14);
    for (const CreditLine& line : credit_lines) {
        out.locate(line.row, 10);
        out.print_text(line.text, true);
    }
    out.locate(20, 1);
    out.print_text("press any key to exit ...", true);
    while (run_step(out.sink(), [&] { return devices.poll_key(); }).empty()) {
    }
    out.clear();
    throw ProgramEnd{};
}

}  // namespace axisprobe
