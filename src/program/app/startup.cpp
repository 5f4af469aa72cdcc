// Start-up: the title screen, its key wait, the switch to vga16 and the display-requirement exit.
#include "app/startup.h"

#include "app/fault_handler.h"
#include "screen/key_wait.h"

namespace axisprobe {

namespace {

// Takes the run from the 40 x 50 title screen, through one key wait, to the vga16 mode. A Fault on
// the way goes to fault_handler, which in stage 1 calls back into display_requirement_exit here
// and then throws ProgramEnd, so start_up returns only with the graphics mode set.
struct TitleLine {
    int row;
    int column;
    int colour;
    const char* text;
};

constexpr TitleLine title_lines[] = {
    {.row = 12, .column = 12, .colour = 12, .text = "AXISPROBE"},
    {.row = 14, .column = 13, .colour = 13, .text = "Version 3.01"},
    {.row = 16, .column = 7, .colour = 13, .text = "640x480 VGA Systems Only !!"},
    {.row = 20, .column = 8, .colour = 14, .text = "hit any key to continue"},
    {.row = 48, .column = 2, .colour = 14, .text = "by the AXISPROBE developers"},
};

}  // namespace

void show_title_screen(Screen& screen, Devices& devices) {
    // No line has colour -1, so the first one sets its own; the five lines then need three
    // set_color calls, for 12, 13 and 14.
    int colour = -1;
    for (const TitleLine& line : title_lines) {
        screen.locate(line.row, line.column);
        if (line.colour != colour) {
            screen.set_color(line.colour);
            colour = line.colour;
        }
        screen.print_text(line.text, true);
    }
    wait_for_key(devices);
}

void display_requirement_exit(Screen& screen) {
    screen.set_mode(Mode::text);
    screen.clear();
    screen.print_text(" Sorry this program requires a VGA adapter at 640 x 480", true);
    screen.print_text(" w/16 colors.", true);
}

void start_up(Program& program) {
    program.program_stage = 1;
    // From here every fault goes to fault_handler; in this stage it ends the program.
    try {
        program.screen.set_mode(Mode::text);
        program.screen.set_width(40, 50);
        show_title_screen(program.screen, program.devices);
        program.screen.set_mode(Mode::vga16);
    } catch (const Fault& fault) {
        fault_handler(program, fault);
    }
    // Reached only after vga16 succeeded, because the handler throws in stage 1. From here on a
    // fault takes the recovery path and its step can be tried again.
    program.program_stage = 2;
}

}  // namespace axisprobe
