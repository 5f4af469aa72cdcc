// The guided calibration in whole-program runs (F2 from the monitor): the five steps with
// their prompts and tones, waits ended by keys, by fresh presses (as a person makes them;
// a button already held ends nothing) and by keys typed ahead; the ranges with roll-over
// compensation, the warnings, the summary, and the new nulls on the rebuilt monitor. The
// null formula itself through a case table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/golden.h"
#include "../support/snapshot_text.h"
#include "calibration/calibration.h"
#include "machine/rounding.h"

namespace axisprobe {
namespace {

using harness::run_scenario_text;
using harness::RunResult;
using testing::logged_names;
using testing::ScreenText;
using testing::snapshot;

TEST(NullFromRange, HalfTheRangeBelow256RoundedToEven) {
    const struct {
        std::int16_t range;
        std::int16_t null_value;
    } cases[] = {
        {255, 128}, {201, 156}, {203, 154}, {0, 256},
        {509, 2},   {1, 256},  // 0.5 goes to the even 0
        {3, 254},              // 1.5 goes to the even 2
        {275, 118}, {100, 206}, {99, 206},  {256, 128},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(null_from_range(c.range), c.null_value) << "range " << c.range;
    }
}

// Where the stick stands: at F2 (the centres) and at each of steps 2 to 5.
struct Stick {
    int x_centre;
    int y_centre;
    int forward;
    int back;
    int left;
    int right;
};

// How a step is confirmed: the scenario lines for step k (0 to 4) at time t.
using Confirm = std::function<std::string(const std::string& t, int k)>;

std::string by_key(const std::string& t, int /*k*/) { return "at " + t + " key Enter\n"; }

// F2 at 1 s; the five steps are confirmed every half second from 1.5 s, each after the
// stick has moved; the summary is snapped at 4 s, Enter at 4.5 s ends it.
std::string driven(const Stick& s, const Confirm& confirm) {
    auto at = [](const std::string& t, const std::string& what) {
        return "at " + t + " " + what + "\n";
    };
    return std::string(testing::past_title) + at("0.5", "axis x " + std::to_string(s.x_centre)) +
           at("0.5", "axis y " + std::to_string(s.y_centre)) + at("1", "key F2") +
           at("1.4", "snap step1") + confirm("1.5", 0) +
           at("1.8", "axis y " + std::to_string(s.forward)) + at("1.9", "snap step2") +
           confirm("2", 1) + at("2.3", "axis y " + std::to_string(s.back)) +
           at("2.4", "snap step3") + confirm("2.5", 2) +
           at("2.8", "axis x " + std::to_string(s.left)) + at("2.9", "snap step4") +
           confirm("3", 3) + at("3.3", "axis x " + std::to_string(s.right)) +
           at("3.4", "snap step5") + confirm("3.5", 4) + at("4", "snap summary") +
           // Away from the bar graphs, so that the pointer never covers a null marker.
           at("4.2", "axis x 255") + at("4.2", "axis y 255") + at("4.5", "key Enter") +
           at("5", "snap monitor") + "end 5.1\n";
}

std::string key_driven(const Stick& s) { return driven(s, by_key); }

// The read-out's seven columns from 21: sign blank, digits, a blank, two more blanks.
std::string readout(int value) {
    std::string shown(1, ' ');
    shown.append(std::to_string(value));
    shown.resize(7, ' ');
    return shown;
}

// The rebuilt monitor: both read-outs, and each marker's base line (6 pixels below its
// top-left corner, 7 pixels from x + 3) where rnd(0.5 x null + 25) puts it.
void expect_nulls_on_monitor(const ScreenText& m, int x_null, int y_null) {
    EXPECT_EQ(m.text(20, 21, 7), readout(x_null)) << "X read-out";
    EXPECT_EQ(m.text(10, 21, 7), readout(y_null)) << "Y read-out";
    const struct {
        int left;
        int top;
        std::uint8_t colour;
    } markers[] = {{rnd(0.5 * x_null + 25), 175, 12}, {rnd(0.5 * y_null + 25), 95, 11}};
    for (const auto& mk : markers) {
        const int y = mk.top + 6;
        for (int x = mk.left + 3; x <= mk.left + 9; ++x) {
            EXPECT_EQ(m.pixel(x, y), mk.colour) << "marker base at " << x << "," << y;
        }
        EXPECT_EQ(m.pixel(mk.left + 2, y), 0) << "left of the marker at " << mk.left;
        EXPECT_EQ(m.pixel(mk.left + 10, y), 0) << "right of the marker at " << mk.left;
    }
}

std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(Calibration, FiveStepsWithTheirPromptsColoursAndTones) {
    const RunResult r = run_scenario_text(key_driven({128, 128, 10, 213, 20, 221}));

    const struct {
        const char* snap;
        std::string prompt;
        std::string button_line;
        char prompt_colour;
        char key_line_colour;  // ' ': no key line
    } steps[] = {
        {"step1", "LEAVE THE JOYSTICK IN THE MIDDLE POSITON.",
         "PRESS THE 'A' FIRE BUTTON TO CONTINUE", 'b', ' '},
        {"step2", "PLACE THE JOYSTICK HANDLE ALL THE FORWARD", "PRESS THE 'A' FIRE BUTTON ...", 'e',
         'c'},
        {"step3", "PLACE THE JOYSTICK HANDLE ALL THE WAY BACK", "PRESS THE 'B' FIRE BUTTON ...",
         'c', 'e'},
        {"step4", "PLACE THE JOYSTICK HANDLE TO THE EXTREME LEFT", "PRESS THE 'A' FIRE BUTTON ...",
         'e', 'c'},
        {"step5", "PLACE THE JOYSTICK HANDLE TO THE EXTREME RIGHT", "PRESS THE 'B' FIRE BUTTON ...",
         'c', 'e'},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.snap);
        const ScreenText s(snapshot(r, st.snap));
        const int p = static_cast<int>(st.prompt.size());
        const int b = static_cast<int>(st.button_line.size());
        EXPECT_EQ(s.text(40, 1, 4 + p + 1), spaces(4) + st.prompt + " ");
        EXPECT_EQ(s.colours(40, 5, p), std::string(st.prompt.size(), st.prompt_colour));
        EXPECT_EQ(s.text(41, 1, 4 + b + 1), spaces(4) + st.button_line + " ");
        EXPECT_EQ(s.colours(41, 5, b), std::string(st.button_line.size(), st.prompt_colour));
        if (st.key_line_colour == ' ') {
            EXPECT_EQ(s.text(45, 1, 47), spaces(47));
        } else {
            EXPECT_EQ(s.text(45, 1, 37), "    Press any key to escape and quit ");
            EXPECT_EQ(s.colours(45, 5, 32), std::string(32, st.key_line_colour));
        }
        // The legend and the message rows are gone; a longer prompt left nothing behind.
        for (int row = 38; row <= 53; ++row) {
            if (row != 40 && row != 41 && row != 45) {
                EXPECT_EQ(s.text(row, 1, 47), spaces(47)) << "row " << row;
            }
        }
        EXPECT_EQ(s.text(40, 5 + p, 47 - p), spaces(47 - p));
    }
    // The monitor above the panel is left alone while the steps run.
    EXPECT_EQ(ScreenText(snapshot(r, "step3")).text(28, 6, 15), "Fire Button A :");

    EXPECT_EQ(logged_names(r, {"tone", "beep"}),
              (std::vector<std::string>{"tone 350 1", "tone 350 1", "tone 400 1", "tone 350 1",
                                        "tone 400 1", "tone 100 1"}));

    // The summary, and then the monitor rebuilt with 256 - rnd(201 / 2) and 256 - rnd(203 / 2).
    const ScreenText summary(snapshot(r, "summary"));
    const struct {
        int row;
        char colour;
        std::string text;
    } lines[] = {
        {43, 'e', "THE X AXIS HAS A DYNAMIC RANGE OF 201 "},
        {45, 'e', "THE Y AXIS HAS A DYNAMIC RANGE OF 203 "},
        {47, 'f', "BOTH AXIS HAVE A POTENTIAL OF 255 COUNTS"},
        {48, 'f', "OR 8 BITS OF RESOLUTION. THE COUNTS"},
        {49, 'f', "SHOULD BE AT LEAST 128 OR 7 BITS TO"},
        {50, 'f', "FUNCTION PROPERLY WITH ALL GAME SOFTWARE."},
        {51, 'e', " Press any key to continue......."},
    };
    for (const auto& l : lines) {
        const int n = static_cast<int>(l.text.size());
        EXPECT_EQ(summary.text(l.row, 1, n + 1), l.text + " ") << "row " << l.row;
        EXPECT_EQ(summary.colours(l.row, 1, n), std::string(l.text.size(), l.colour))
            << "row " << l.row;
    }
    for (int row : {38, 39, 40, 41, 42, 44, 46}) {
        EXPECT_EQ(summary.text(row, 1, 51), spaces(51)) << "row " << row;
    }
    EXPECT_EQ(testing::compare_golden("calibration-summary", snapshot(r, "summary")), "");

    expect_nulls_on_monitor(ScreenText(snapshot(r, "monitor")), 156, 154);
}

TEST(Calibration, RangesWarningsAndNewNulls) {
    const std::string x_low = "X AXIS DYNAMIC RANGE IS EXTREMELY LOW";
    const std::string y_low = "Y AXIS DYNAMIC RANGE IS EXTREMELY LOW";
    const std::string x_roll = "X AXIS PRONE TO ROLLOVER";
    const std::string y_roll = "Y AXIS PRONE TO ROLLOVER";
    const struct {
        const char* name;
        Stick stick;
        int x_range;
        int y_range;
        std::string row40;  // the X warning, if any
        std::string row41;  // the Y warning, if any
        int x_null;
        int y_null;
    } cases[] = {
        {"full travel", {128, 128, 0, 255, 0, 255}, 255, 255, "", "", 128, 128},
        // Right 30 below the centre 128 counts as 285: a range of 275.
        {"X wrapped", {128, 128, 0, 255, 10, 30}, 275, 255, x_roll, "", 118, 128},
        // The back reading 1 counts as 256; the forward reading is never compensated.
        {"Y wrapped by one", {128, 128, 0, 1, 0, 255}, 255, 256, "", y_roll, 128, 128},
        {"low edges", {128, 128, 50, 149, 50, 150}, 100, 99, "", y_low, 206, 206},
        {"low edges swapped", {128, 128, 50, 150, 50, 149}, 99, 100, x_low, "", 206, 206},
        // Back 254 below the centre 255 counts as 509, the largest range there is.
        {"largest and none", {128, 255, 0, 254, 128, 128}, 0, 509, x_low, y_roll, 256, 2},
        {"stick never moved", {128, 128, 128, 128, 128, 128}, 0, 0, x_low, y_low, 256, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run_scenario_text(key_driven(c.stick));
        const ScreenText summary(snapshot(r, "summary"));
        const std::string x_shown = std::string(" ").append(std::to_string(c.x_range)) + " ";
        const std::string y_shown = std::string(" ").append(std::to_string(c.y_range)) + " ";
        EXPECT_EQ(summary.text(43, 1, 33 + static_cast<int>(x_shown.size())),
                  "THE X AXIS HAS A DYNAMIC RANGE OF" + x_shown);
        EXPECT_EQ(summary.text(45, 1, 33 + static_cast<int>(y_shown.size())),
                  "THE Y AXIS HAS A DYNAMIC RANGE OF" + y_shown);
        for (const auto& [row, warning] : {std::pair{40, c.row40}, std::pair{41, c.row41}}) {
            const int n = static_cast<int>(warning.size());
            EXPECT_EQ(summary.text(row, 1, 51), warning + spaces(51 - n)) << "row " << row;
            EXPECT_EQ(summary.colours(row, 1, n), std::string(warning.size(), 'c'));
        }
        const std::size_t warnings = (c.row40.empty() ? 0U : 1U) + (c.row41.empty() ? 0U : 1U);
        EXPECT_EQ(testing::logged(r, {"beep"}).size(), warnings) << "one beep per warning";
        expect_nulls_on_monitor(ScreenText(snapshot(r, "monitor")), c.x_null, c.y_null);
    }
}

std::string scenario(const std::string& events) {
    return std::string(testing::past_title) + "at 0.5 axis x 128\nat 0.5 axis y 128\n" + events;
}

TEST(Calibration, ButtonsConfirmWithTheCountSeenBeforeThePress) {
    // Step 1 by key: a press of A there would still be held when step 2 begins.
    const RunResult r = run_scenario_text(
        scenario("at 1 key F2\n"
                 "at 1.5 key Enter\n"
                 "at 1.8 axis y 10\n"
                 "at 2 button a down\n"
                 "at 2.05 axis y 60\n"  // moved while the button is held: too late to count
                 "at 2.1 button a up\n"
                 "at 2.3 axis y 213\n"
                 "at 2.5 button b down\n"
                 "at 2.6 button b up\n"
                 "at 2.8 axis x 20\n"
                 "at 3 button a down\n"
                 "at 3.1 button a up\n"
                 "at 3.3 axis x 221\n"
                 "at 3.5 button b down\n"
                 "at 3.55 axis x 0\n"
                 "at 3.6 button b up\n"
                 "at 4 snap summary\n"
                 "at 4.2 axis x 255\n"
                 "at 4.2 axis y 255\n"
                 "at 4.5 key Enter\n"
                 "at 5 snap monitor\n"
                 "end 5.1\n"));
    const ScreenText summary(snapshot(r, "summary"));
    EXPECT_EQ(summary.text(43, 1, 38), "THE X AXIS HAS A DYNAMIC RANGE OF 201 ");
    EXPECT_EQ(summary.text(45, 1, 38), "THE Y AXIS HAS A DYNAMIC RANGE OF 203 ");
    const auto tones = testing::logged(r, {"tone"});
    ASSERT_EQ(tones.size(), 6U);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_NEAR(tones[i].time_s, 1.5 + 0.5 * static_cast<double>(i), 0.002) << tones[i].what;
    }
    expect_nulls_on_monitor(ScreenText(snapshot(r, "monitor")), 156, 154);
}

TEST(Calibration, ButtonPressesAsAPersonMakesThemGiveTheKeyDrivenResult) {
    // Each press lasts as long as a person holds a button, so the press that ends step 1
    // is still held when step 2 begins; step 2 waits for a press of its own all the same.
    const char* buttons[] = {"a", "a", "b", "a", "b"};
    const Stick sticks[] = {{128, 128, 10, 213, 20, 221}, {128, 128, 0, 255, 0, 255}};
    for (const Stick& stick : sticks) {
        const RunResult keys = run_scenario_text(key_driven(stick));
        const ScreenText want(snapshot(keys, "summary"));
        for (const int press_ms : {100, 200, 300}) {
            SCOPED_TRACE("a press of " + std::to_string(press_ms) + " ms, forward " +
                         std::to_string(stick.forward));
            const RunResult presses =
                run_scenario_text(driven(stick, [&](const std::string& t, int k) {
                    const std::string button = std::string("button ") + buttons[k];
                    const double up = std::stod(t) + press_ms / 1000.0;
                    return "at " + t + " " + button + " down\nat " + std::to_string(up) + " " +
                           button + " up\n";
                }));
            const ScreenText got(snapshot(presses, "summary"));
            for (int row = 38; row <= 53; ++row) {  // warnings, ranges and the note
                EXPECT_EQ(got.row(row), want.row(row)) << "summary row " << row;
                EXPECT_EQ(got.colours(row, 1, 80), want.colours(row, 1, 80)) << "row " << row;
            }
            const ScreenText monitor(snapshot(presses, "monitor"));
            const ScreenText keyed(snapshot(keys, "monitor"));
            EXPECT_EQ(monitor.text(10, 21, 7), keyed.text(10, 21, 7)) << "the Y null";
            EXPECT_EQ(monitor.text(20, 21, 7), keyed.text(20, 21, 7)) << "the X null";
            EXPECT_EQ(logged_names(presses, {"tone", "beep"}),
                      logged_names(keys, {"tone", "beep"}));
        }
    }
}

TEST(Calibration, AButtonHeldAsAStepBeginsEndsItOnlyWhenPressedAgain) {
    // A, pressed to end step 1, is held on into step 2: step 2 samples on, sees it
    // released, and ends at the next press with the forward reading of that moment.
    const RunResult r =
        run_scenario_text(scenario("at 1 key F2\n"
                                   "at 1.5 button a down\n"
                                   "at 1.55 axis y 10\n"
                                   "at 1.6 snap held\n"
                                   "at 1.7 button a up\n"
                                   "at 1.8 snap released\n"
                                   "at 2 button a down\n"
                                   "at 2.1 button a up\n"
                                   "at 2.3 axis y 213\n"
                                   "at 2.5 key Enter\n"
                                   "at 2.8 axis x 20\n"
                                   "at 3 key Enter\n"
                                   "at 3.3 axis x 221\n"
                                   "at 3.5 key Enter\n"
                                   "at 4 snap summary\n"
                                   "end 4.1\n"));
    const std::string step2 = "PLACE THE JOYSTICK HANDLE ALL THE FORWARD";
    EXPECT_EQ(ScreenText(snapshot(r, "held")).text(40, 5, 41), step2);
    EXPECT_EQ(ScreenText(snapshot(r, "released")).text(40, 5, 41), step2);
    const auto tones = testing::logged(r, {"tone"});
    ASSERT_GE(tones.size(), 2U);
    EXPECT_NEAR(tones[0].time_s, 1.5, 0.002);
    EXPECT_NEAR(tones[1].time_s, 2.0, 0.002) << "step 2 ends at the second press";
    const ScreenText summary(snapshot(r, "summary"));
    EXPECT_EQ(summary.text(43, 1, 38), "THE X AXIS HAS A DYNAMIC RANGE OF 201 ");
    EXPECT_EQ(summary.text(45, 1, 38), "THE Y AXIS HAS A DYNAMIC RANGE OF 203 ");
}

TEST(Calibration, AKeyStillEndsAStepWhoseButtonIsHeld) {
    // The second run of a session: B, held since step 2, does not end step 3, which
    // samples on; a key ends it while B is still held, with the back reading of that
    // moment (not the 213 of the run before, nor a reading left unsampled).
    const RunResult r =
        run_scenario_text(scenario("at 1 key F2\n"
                                   "at 1.5 key Enter\n"
                                   "at 1.8 axis y 10\n"
                                   "at 2 key Enter\n"
                                   "at 2.3 axis y 213\n"
                                   "at 2.5 key Enter\n"
                                   "at 2.8 axis x 20\n"
                                   "at 3 key Enter\n"
                                   "at 3.3 axis x 221\n"
                                   "at 3.5 key Enter\n"
                                   "at 4 snap first\n"
                                   "at 4.2 axis y 128\n"
                                   "at 4.2 axis x 128\n"
                                   "at 4.5 key Enter\n"
                                   "at 5 key F2\n"
                                   "at 5.5 key Enter\n"
                                   "at 5.8 axis y 10\n"
                                   "at 5.9 button b down\n"
                                   "at 6 key Enter\n"
                                   "at 6.1 snap step3\n"
                                   "at 6.2 axis y 200\n"
                                   "at 6.3 key Enter\n"
                                   "at 6.35 snap step4\n"
                                   "at 6.4 button b up\n"
                                   "at 6.45 axis x 20\n"
                                   "at 6.5 key Enter\n"
                                   "at 6.8 axis x 221\n"
                                   "at 7 key Enter\n"
                                   "at 7.5 snap second\n"
                                   "end 7.6\n"));
    EXPECT_EQ(ScreenText(snapshot(r, "first")).text(45, 1, 38),
              "THE Y AXIS HAS A DYNAMIC RANGE OF 203 ");
    EXPECT_EQ(ScreenText(snapshot(r, "step3")).text(40, 5, 42),
              "PLACE THE JOYSTICK HANDLE ALL THE WAY BACK");
    EXPECT_EQ(ScreenText(snapshot(r, "step4")).text(40, 5, 45),
              "PLACE THE JOYSTICK HANDLE TO THE EXTREME LEFT");
    const ScreenText second(snapshot(r, "second"));
    EXPECT_EQ(second.text(43, 1, 38), "THE X AXIS HAS A DYNAMIC RANGE OF 201 ");
    EXPECT_EQ(second.text(45, 1, 38), "THE Y AXIS HAS A DYNAMIC RANGE OF 190 ");
}

TEST(Calibration, KeysTypedAheadEndTheFollowingWaitsOneEach) {
    const RunResult three =
        run_scenario_text(scenario("at 1 key F2\n"
                                   "at 1.5 key Enter 'a' Down\n"
                                   "at 2 snap waiting\n"
                                   "end 2.1\n"));
    EXPECT_EQ(logged_names(three, {"tone"}),
              (std::vector<std::string>{"tone 350 1", "tone 350 1", "tone 400 1"}));
    EXPECT_EQ(ScreenText(snapshot(three, "waiting")).text(40, 5, 45),
              "PLACE THE JOYSTICK HANDLE TO THE EXTREME LEFT");

    // Six keys end all five waits and the summary; F1 and Esc among them quit nothing.
    // The stick never moved: both ranges are 0, both warned of, both nulls 256.
    const RunResult six =
        run_scenario_text(scenario("at 1 key F2\n"
                                   "at 1.5 key F1 Esc Space Up F5 Enter\n"
                                   "at 3 snap monitor\n"
                                   "end 3.1\n"));
    EXPECT_EQ(six.exit_status, 3) << "the program is still running";
    EXPECT_EQ(logged_names(six, {"tone", "beep"}),
              (std::vector<std::string>{"tone 350 1", "tone 350 1", "tone 400 1", "tone 350 1",
                                        "tone 400 1", "tone 100 1", "beep", "beep"}));
    expect_nulls_on_monitor(ScreenText(snapshot(six, "monitor")), 256, 256);
}

}  // namespace
}  // namespace axisprobe
