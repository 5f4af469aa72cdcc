// The guided five-step null calibration that F2 runs from the monitor: it measures the
// dynamic range of both axes from their extreme positions and derives new null-set values.
#include "calibration/calibration.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "screen/blank_rows.h"
#include "screen/key_wait.h"
#include "machine/rounding.h"
#include "monitor/lower_panel.h"

namespace axisprobe {

namespace {

constexpr int axis_x = 0;
constexpr int axis_y = 1;

// The eight values of one run; every run starts from zero, whatever an earlier run saw.
struct Readings {
    std::int16_t x_centre = 0;
    std::int16_t y_centre = 0;
    std::int16_t forward = 0;
    std::int16_t back = 0;
    std::int16_t left = 0;
    std::int16_t right = 0;
};

using ReadingField = std::int16_t Readings::*;

struct CalibrationStep {
    const char* prompt;       // row 40, column 5
    const char* button_line;  // row 41, column 5
    int prompt_colour;
    int key_line_colour;  // 0: the step shows no key line
    Button button;
    int axis;
    ReadingField reading;
    std::array<int, 2> tones_hz;  // 0: no second tone
};

// The prompts are the program's own texts, spelling included.
constexpr std::array<CalibrationStep, 5> steps = {{
    {.prompt = "LEAVE THE JOYSTICK IN THE MIDDLE POSITON.",
     .button_line = "PRESS THE 'A' FIRE BUTTON TO CONTINUE",
     .prompt_colour = 11,
     .key_line_colour = 0,
     .button = Button::a,
     .axis = axis_y,
     .reading = &Readings::forward,
     .tones_hz = {350, 0}},
    {.prompt = "PLACE THE JOYSTICK HANDLE ALL THE FORWARD",
     .button_line = "PRESS THE 'A' FIRE BUTTON ...",
     .prompt_colour = 14,
     .key_line_colour = 12,
     .button = Button::a,
     .axis = axis_y,
     .reading = &Readings::forward,
     .tones_hz = {350, 0}},
    {.prompt = "PLACE THE JOYSTICK HANDLE ALL THE WAY BACK",
     .button_line = "PRESS THE 'B' FIRE BUTTON ...",
     .prompt_colour = 12,
     .key_line_colour = 14,
     .button = Button::b,
     .axis = axis_y,
     .reading = &Readings::back,
     .tones_hz = {400, 0}},
    {.prompt = "PLACE THE JOYSTICK HANDLE TO THE EXTREME LEFT",
     .button_line = "PRESS THE 'A' FIRE BUTTON ...",
     .prompt_colour = 14,
     .key_line_colour = 12,
     .button = Button::a,
     .axis = axis_x,
     .reading = &Readings::left,
     .tones_hz = {350, 0}},
    {.prompt = "PLACE THE JOYSTICK HANDLE TO THE EXTREME RIGHT",
     .button_line = "PRESS THE 'B' FIRE BUTTON ...",
     .prompt_colour = 12,
     .key_line_colour = 14,
     .button = Button::b,
     .axis = axis_x,
     .reading = &Readings::right,
     .tones_hz = {400, 100}},
}};

constexpr const char* key_line = "Press any key to escape and quit";

constexpr std::array<const char*, 4> resolution_note = {
    "BOTH AXIS HAVE A POTENTIAL OF 255 COUNTS",
    "OR 8 BITS OF RESOLUTION. THE COUNTS",
    "SHOULD BE AT LEAST 128 OR 7 BITS TO",
    "FUNCTION PROPERLY WITH ALL GAME SOFTWARE.",
};

// A far reading that wrapped past 255 gets 255 added, one less than the port's wrap of 256;
// the reported ranges and the roll-over warning are measured on that basis.
constexpr std::int16_t rollover_compensation = 255;
constexpr int low_range_below = 100;
constexpr int rollover_above = 255;

void print_at(Screen& screen, int row, int column, const char* text) {
    screen.locate(row, column);
    screen.print_text(text, true);
}

// Ends on a fresh press of the button (that pass takes no sample) or when a key arrives
// (that pass's sample is kept). Not a plain wait for the button to be down: steps 1 and 2
// both take A, and a person still holds the press that ended step 1 as step 2 begins,
// before the stick has moved, so a plain wait would end step 2 at once with the centre's
// reading as the forward one. A button already held when the wait begins therefore ends
// nothing: the wait samples on until it has seen the button up, and only a press after
// that ends it.
void confirmation_wait(Devices& devices, Button button, int axis, std::int16_t& reading) {
    bool seen_up = false;
    for (;;) {
        if (devices.button_down(button) == 0) {
            seen_up = true;
        } else if (seen_up) {
            return;
        }
        const KeyString key = devices.poll_key();
        reading = devices.read_axis(axis);
        if (!key.empty()) {
            return;
        }
    }
}

void run_calibration_step(Screen& screen, Devices& devices, const CalibrationStep& step, bool first,
                          Readings& readings) {
    if (!first) {
        blank_rows(screen, calibration_prompts_block);
    }
    screen.set_color(step.prompt_colour);
    print_at(screen, 40, 5, step.prompt);
    print_at(screen, 41, 5, step.button_line);
    if (step.key_line_colour != 0) {
        screen.set_color(step.key_line_colour);
        print_at(screen, 45, 5, key_line);
    }
    if (first) {
        readings.x_centre = devices.read_axis(axis_x);
        readings.y_centre = devices.read_axis(axis_y);
    }
    confirmation_wait(devices, step.button, step.axis, readings.*step.reading);
    for (int hz : step.tones_hz) {
        if (hz != 0) {
            devices.tone(hz, 1.0F);
        }
    }
}

void warn(Screen& screen, Devices& devices, int row, const char* text) {
    screen.set_color(12);
    print_at(screen, row, 1, text);
    devices.beep();
}

void show_range(Screen& screen, int row, const char* caption, std::int16_t range) {
    screen.locate(row, 1);
    screen.print_text(caption, false);
    screen.print_number(range, true);
}

}  // namespace

std::int16_t null_from_range(std::int16_t range) {
    return static_cast<std::int16_t>(256 - rnd(range / 2.0));
}

void run_null_calibration(Screen& screen, Devices& devices, NullSettings& nulls) {
    Readings readings;

    // Clears the command legend and any jump messages.
    blank_rows(screen, calibration_start_block);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        run_calibration_step(screen, devices, steps[i], i == 0, readings);
    }
    blank_rows(screen, calibration_summary_block);

    // A count that wrapped past 255 on the way to the far end reads below the centre.
    if (readings.back < readings.y_centre) {
        readings.back = static_cast<std::int16_t>(readings.back + rollover_compensation);
    }
    if (readings.right < readings.x_centre) {
        readings.right = static_cast<std::int16_t>(readings.right + rollover_compensation);
    }
    const auto y_range = static_cast<std::int16_t>(std::abs(readings.back - readings.forward));
    const auto x_range = static_cast<std::int16_t>(std::abs(readings.right - readings.left));

    if (x_range < low_range_below) {
        warn(screen, devices, 40, "X AXIS DYNAMIC RANGE IS EXTREMELY LOW");
    }
    if (y_range < low_range_below) {
        warn(screen, devices, 41, "Y AXIS DYNAMIC RANGE IS EXTREMELY LOW");
    }
    if (x_range > rollover_above) {
        warn(screen, devices, 40, "X AXIS PRONE TO ROLLOVER");
    }
    if (y_range > rollover_above) {
        warn(screen, devices, 41, "Y AXIS PRONE TO ROLLOVER");
    }

    screen.set_color(14);
    show_range(screen, 43, "THE X AXIS HAS A DYNAMIC RANGE OF", x_range);
    show_range(screen, 45, "THE Y AXIS HAS A DYNAMIC RANGE OF", y_range);
    screen.set_color(15);
    for (std::size_t i = 0; i < resolution_note.size(); ++i) {
        print_at(screen, 47 + static_cast<int>(i), 1, resolution_note[i]);
    }
    screen.set_color(14);
    print_at(screen, 51, 1, " Press any key to continue.......");
    wait_for_key(devices);

    nulls.x_null = null_from_range(x_range);
    nulls.y_null = null_from_range(y_range);
}

}  // namespace axisprobe
