// The five help topics as constant data: every line is padded to the full 46 columns, so a
// page drawn over another covers it completely.
#include "help/help_topics.h"

#include <algorithm>
#include <cstddef>

namespace axisprobe {

namespace {

// Holds the text of the help topics as compile-time constants and gathers them into one table that
// pairs each text with its key and menu line. Two checks run inside the compiler over each array,
// so a badly shaped topic stops the build and costs nothing at run time. The table keeps spans
// onto these arrays, not copies, and the arrays last as long as the program. From there
// fill_help_lines copies a topic into the pager's own line table, and the topic's last_line()
// tells the pager how far it may scroll.
template <std::size_t N>
consteval bool all_full_width(const std::array<std::string_view, N>& lines) {
    // The size counted is in bytes, which equals screen columns only while each character takes
    // one byte. The width matters because show_page prints over the previous page without clearing
    // it: a line of 40 characters would leave the last 6 columns of the older line standing.
    return std::all_of(lines.begin(), lines.end(),
                       [](std::string_view line) { return line.size() == help_line_width; });
}

// The title's own line and the closing line are blank, so the last page ends on a blank row.
template <std::size_t N>
consteval bool framed_by_blanks(const std::array<std::string_view, N>& lines) {
    // Must itself be exactly help_line_width spaces, since string_view equality compares length as
    // well as content. An empty string would not do for a blank line: when scrolling puts a blank
    // line where text stood, it is the spaces that wipe the text out.
    constexpr std::string_view blank = "                                              ";
    return lines[1] == blank && lines[N - 1] == blank;
}

constexpr std::array<std::string_view, 25> introduction_lines = {
    "               INTRODUCTION                   ",  // 0
    "                                              ",  // 1
    "As most of us are aware, game software using  ",  // 2
    "a joystick often requires the joystick to be  ",  // 3
    "calibrated before the game can be played, and ",  // 4
    "a joystick that has been calibrated may still ",  // 5
    "behave erratically. This utility performs a   ",  // 6
    "full functional test of the joystick: its     ",  // 7
    "linearity, its ability to return to zero, and ",  // 8
    "its fire buttons.                             ",  // 9
    "                                              ",  // 10
    "The game port adapter and the computer both   ",  // 11
    "affect how a joystick performs, so a joystick ",  // 12
    "that behaves erratically is not necessarily   ",  // 13
    "defective. The cause can be a combination of  ",  // 14
    "other variables, including the software that  ",  // 15
    "reads the joystick. The purpose of this       ",  // 16
    "program is to give you detailed information on",  // 17
    "the performance of the whole game port system,",  // 18
    "from the joystick itself to the game port     ",  // 19
    "adapter and the computer it is installed in.  ",  // 20
    "If you read all of the help topics and run the",  // 21
    "diagnostics, you should be able to isolate and",  // 22
    "resolve most game port problems.              ",  // 23
    "                                              ",  // 24
};
// Also catches an array size set too high: the places without a string become empty views of size
// 0, which fail the width test. A size set too low is already an error, as there are more strings
// than places.
static_assert(all_full_width(introduction_lines));
static_assert(framed_by_blanks(introduction_lines));

constexpr std::array<std::string_view, 27> theory_lines = {
    "      GAME PORT THEORY OF OPERATION           ",  // 0
    "                                              ",  // 1
    "The game port uses a simple Analog to Digital ",  // 2
    "Converter (ADC). The joystick contains two    ",  // 3
    "potentiometers (pots), one for the X direction",  // 4
    "and one for the Y direction, each nominally   ",  // 5
    "47k Ohm. Moving the stick changes the         ",  // 6
    "resistance of the pots, which changes the     ",  // 7
    "current flowing into a set of capacitors on   ",  // 8
    "the game card adapter. The time the capacitors",  // 9
    "take to charge depends on that current: the   ",  // 10
    "less current flows, the longer the charge     ",  // 11
    "takes. When a capacitor reaches a set voltage ",  // 12
    "level, a one-shot circuit fires and changes a ",  // 13
    "bit of the game port to signal that the charge",  // 14
    "is complete. Software in the computer starts  ",  // 15
    "the charging by writing to the game port, then",  // 16
    "runs a clock that counts how long the charging",  // 17
    "took. This time standard depends on the       ",  // 18
    "application software or game, and the maximum ",  // 19
    "count is often 255, the largest value that one",  // 20
    "byte can hold. The game card, the computer and",  // 21
    "the joystick can each affect the normal       ",  // 22
    "operation of the joystick. The CALIBRATION    ",  // 23
    "section of this help explains these           ",  // 24
    "components.                                   ",  // 25
    "                                              ",  // 26
};
// A symbol outside ASCII would trip this even when it looks aligned: an omega in place of a letter
// takes two bytes in UTF-8, so the line would measure 47.
static_assert(all_full_width(theory_lines));
static_assert(framed_by_blanks(theory_lines));

// This text describes what run_null_calibration does, so the two need to change together. The
// default of 128 counts it quotes agrees with null_from_range for a full range: 255 / 2 is 127.5,
// which rounds to the even 128, and 256 - 128 gives 128. A narrower range of 200 would give 156.
constexpr std::array<std::string_view, 25> calibration_lines = {
    "      CALIBRATION AND OPERATION               ",  // 0
    "                                              ",  // 1
    "This utility renders a 640 x 480 graphic      ",  // 2
    "display of the joystick's X and Y values      ",  // 3
    "around the default null coordinates. The      ",  // 4
    "default null set value is 128 counts on both  ",  // 5
    "axes. It centres the pointers only for a      ",  // 6
    "joystick that reads 128 counts at rest, so the",  // 7
    "X and Y pointers may not be centred. The      ",  // 8
    "calibration setup (F2) calibrates the joystick",  // 9
    "so that a valid null is displayed. Always try ",  // 10
    "it before adjusting the trimmer pots on the   ",  // 11
    "joystick, if it has any.                      ",  // 12
    "                                              ",  // 13
    " To set a software null, press F2 and follow  ",  // 14
    "the instructions on the screen. When the      ",  // 15
    "procedure is complete, the program displays   ",  // 16
    "the dynamic range of both the X and the Y     ",  // 17
    "position, that is, how many counts the        ",  // 18
    "joystick can produce from one end of each axis",  // 19
    "to the other. After the null utility has      ",  // 20
    "finished, the X-Y graph returns, and the X and",  // 21
    "Y pointers should then rest near the middle of",  // 22
    "the X-Y intersection.                         ",  // 23
    "                                              ",  // 24
};
// Any rewording has to be padded again to 46 columns. The failure names the array but not the line
// at fault.
static_assert(all_full_width(calibration_lines));
static_assert(framed_by_blanks(calibration_lines));

constexpr std::array<std::string_view, 71> problems_lines = {
    "      PROBLEMS AND SOLUTIONS                  ",  // 0
    "                                              ",  // 1
    "If the Pointers do not locate towards the X/Y ",  // 2
    "intersection after calibration, the joystick  ",  // 3
    "may be non-linear: its count does not follow  ",  // 4
    "the stick evenly, and the error usually grows ",  // 5
    "the further the stick is from its centre. If  ",  // 6
    "the joystick has trim pots, the pointers can  ",  // 7
    "be centred with them; the joystick's manual   ",  // 8
    "explains how to use them. Adjust the trim pots",  // 9
    "until both pointers are centred, then run the ",  // 10
    "calibration (F2) again.                       ",  // 11
    "                                              ",  // 12
    " ROLL OVER: when the stick is moved towards   ",  // 13
    "one end, the pointers may jump from the       ",  // 14
    "extreme right to the left (X axis) or from the",  // 15
    "extreme bottom to the top (Y axis). The       ",  // 16
    "program counts only from 0 to 255. A joystick ",  // 17
    "that goes beyond 255 makes the count roll over",  // 18
    "to 0 and start counting again, so the pointer ",  // 19
    "jumps across the whole graph. Roll over is    ",  // 20
    "caused by a high impedance joystick pot (more ",  // 21
    "than 47K ohms) or by a poor game card built   ",  // 22
    "with inferior components. The calibration (F2)",  // 23
    "warns of it when a range exceeds 255 counts.  ",  // 24
    "                                              ",  // 25
    "FLAT SPOTS are a common problem that this     ",  // 26
    "software brings out. They make the joystick   ",  // 27
    "erratic: the pointers jump from one point to  ",  // 28
    "another when the stick is moved only slightly.",  // 29
    "If a jump is more than 25 counts, the program ",  // 30
    "reports the anomaly as a message in the lower ",  // 31
    "left corner of the screen together with its   ",  // 32
    "count value: the difference between two       ",  // 33
    "successive steps of the pointer. Note: the    ",  // 34
    "message can also appear when the stick is     ",  // 35
    "moved too quickly. The slower the sample rate,",  // 36
    "the slower the stick must be moved to avoid a ",  // 37
    "false report.                                 ",  // 38
    "                                              ",  // 39
    " Erratic pointer movement while the joystick  ",  // 40
    "is not being moved at all may have any of the ",  // 41
    "following causes:                             ",  // 42
    "                                              ",  // 43
    "1.  The program is running under Windows or   ",  // 44
    "    Desq View. Their time slicing can         ",  // 45
    "    interfere with the time counting that     ",  // 46
    "    gives the X and Y positions. Run the      ",  // 47
    "    program without them for a true reading.  ",  // 48
    "                                              ",  // 49
    "2.  A defective or inferior game card adapter.",  // 50
    "    Try the joystick on another adapter.      ",  // 51
    "                                              ",  // 52
    "                                              ",  // 53
    "3.  The computer's bus speed is too fast.     ",  // 54
    "    Switch the computer out of turbo and see  ",  // 55
    "    whether the problem goes away.            ",  // 56
    "                                              ",  // 57
    "                                              ",  // 58
    "4.  Noisy joystick pots. This is usually the  ",  // 59
    "    cause when only one channel (X or Y) shows",  // 60
    "    the problem.                              ",  // 61
    "                                              ",  // 62
    " Some joystick manufacturers make special     ",  // 63
    "game port adapters, which are generally of    ",  // 64
    "better quality than most standard multi-I/O   ",  // 65
    "cards. Use this software to evaluate joystick ",  // 66
    "and adapter combinations before you buy,      ",  // 67
    "comparing the dynamic range of each.          ",  // 68
    "                                              ",  // 69
    "                                              ",  // 70
};
// Covers the indented continuation lines of the numbered causes too: their leading spaces count
// towards the 46.
static_assert(all_full_width(problems_lines));
static_assert(framed_by_blanks(problems_lines));

constexpr std::array<std::string_view, 44> indications_lines = {
    "         FUNCTION AND INDICATIONS             ",  // 0
    "                                              ",  // 1
    "- X AND Y AXIS INDICATORS - Shows the absolute",  // 2
    "  count, from 0 to 255, of both the X and the ",  // 3
    "  Y axis.                                     ",  // 4
    "                                              ",  // 5
    "- X AND Y NULL SET VALUE - Shows the count    ",  // 6
    "  used to centre the X and Y pointers. The    ",  // 7
    "  Left/Right cursor keys change the X value   ",  // 8
    "  and the Up/Down cursor keys the Y value;    ",  // 9
    "  each press moves a value by 2. The          ",  // 10
    "  calibration utility (F2) sets both.         ",  // 11
    "                                              ",  // 12
    "- X and Y Null SET BAR GRAPH DISPLAY - Gives a",  // 13
    "  graphic picture of both null offsets: a     ",  // 14
    "  marker under each bar shows its value.      ",  // 15
    "                                              ",  // 16
    "- SAMPLE RATE - Shows how many times per      ",  // 17
    "  second the program gets the X and Y values  ",  // 18
    "  from the game port and shows them on the    ",  // 19
    "  screen. The rate depends on the position of ",  // 20
    "  the stick: lower X and Y counts raise the   ",  // 21
    "  sample rate, and higher counts lower it,    ",  // 22
    "  because a higher count takes longer to      ",  // 23
    "  measure.                                    ",  // 24
    "   The sample rate also depends on the speed  ",  // 25
    "  of the computer. As the rate falls, the X   ",  // 26
    "  and Y animation becomes slower, and fast    ",  // 27
    "  joystick movements at such times may bring  ",  // 28
    "  up a false FLAT SPOT or ROLL OVER message   ",  // 29
    "  for the X or Y axis.                        ",  // 30
    "                                              ",  // 31
    "- FIRE BUTTONS A and B - Show whether the fire",  // 32
    "  buttons have been pressed. The buttons are  ",  // 33
    "  checked 18.2 times a second. With a rapid   ",  // 34
    "  fire feature, the indicator toggles between ",  // 35
    "  ON and OFF while a button is held.          ",  // 36
    "   The sample rate also depends on the speed  ",  // 37
    "  of the computer. As the rate falls, the X   ",  // 38
    "  and Y animation becomes slower, and fast    ",  // 39
    "  joystick movements at such times may bring  ",  // 40
    "  up a false FLAT SPOT or ROLL OVER message   ",  // 41
    "  for the X or Y axis.                        ",  // 42
    "                                              ",  // 43
};
// Equal copies of a paragraph could still share the same wrong width, so this test is needed
// beside the comparison that follows.
static_assert(all_full_width(indications_lines));
static_assert(framed_by_blanks(indications_lines));

// The sample-rate paragraph stands after both the sample-rate entry and the fire-button entry.
static_assert(std::equal(indications_lines.begin() + 25, indications_lines.begin() + 31,
                         indications_lines.begin() + 37));

}  // namespace

const std::array<HelpTopic, 5> help_topics = {{
    {.key = keys::f1,
     .menu_label = "F1 INTRODUCTION",
     .menu_row = 40,
     .menu_colour = 11,
     .lines = introduction_lines},
    {.key = keys::f2,
     .menu_label = "F2 THEORY OF OPERATION",
     .menu_row = 42,
     .menu_colour = 12,
     .lines = theory_lines},
    {.key = keys::f3,
     .menu_label = "F3 CALIBRATION AND OPERATION",
     .menu_row = 44,
     .menu_colour = 13,
     .lines = calibration_lines},
    {.key = keys::f4,
     .menu_label = "F4 PROBLEMS AND SOLUTIONS",
     .menu_row = 46,
     .menu_colour = 14,
     .lines = problems_lines},
    {.key = keys::f5,
     .menu_label = "F5 FUNCTIONS AND INDICATIONS",
     .menu_row = 48,
     .menu_colour = 15,
     .lines = indications_lines},
}};

}  // namespace axisprobe
