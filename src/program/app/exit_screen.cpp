// The exit screen after F1: the credits in yellow, one key, and the end of the program.
#include "app/exit_screen.h"

#include <string_view>

#include "machine/faults.h"
#include "screen/key_wait.h"

namespace axisprobe {

namespace {

struct CreditLine {
    int row;
    std::string_view text;
};

// All at column 10; row 10 stays empty.
constexpr CreditLine credit_lines[] = {
    {.row = 5, .text = "AXISPROBE 3.01, a joystick test and calibration utility"},
    {.row = 6, .text = "by the AXISPROBE developers, 2026"},
    {.row = 7, .text = "This program is free: you may use it as often as you like"},
    {.row = 8, .text = "and share copies of it with anyone, at no charge."},
    {.row = 9, .text = "We welcome your comments and bug reports. Write to:"},
    {.row = 11, .text = "AXISPROBE Project"},
    {.row = 12, .text = "Comments and bug reports:"},
    {.row = 13, .text = "see the README that comes with it"},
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
    // The wait is a step of the main flow, like every device call after start-up.
    out.step([&] { return wait_for_key(devices); });
    out.clear();
    throw ProgramEnd{};
}

}  // namespace axisprobe
