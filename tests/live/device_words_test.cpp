// The devices in words: the list's line with its quoted name, the window's title, and what
// each device lacks when none fits the choice.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "live/device_words.h"
#include "device_fixture.h"

namespace axisprobe::live {
namespace {

using testing::device;

// A pad as SDL maps the common ones: the d-pad on a hat, the triggers on axes.
DeviceInfo hat_pad() {
    DeviceInfo d = device("Xbox 360 Controller", 6, 11);
    d.hats = 1;
    d.game_controller = true;
    // The mapping names five of the eleven buttons, so a choice can miss by name (paddle1) and by
    // number (11) on this one device, with different words for the two.
    d.axis_bindings = {{"leftx", 0},  {"lefty", 1},  {"lefttrigger", 2},
                       {"rightx", 3}, {"righty", 4}, {"righttrigger", 5}};
    d.button_bindings = {{"a", 0}, {"b", 1}, {"x", 2}, {"y", 3}, {"leftshoulder", 4}};
    // The d-pad names stand apart from the button bindings, with their kind. That lets the lack
    // read "dpup is a hat on this pad" and not "its mapping has no dpup".
    d.other_bindings = {{"dpup", ControlKind::hat}, {"dpdown", ControlKind::hat}};
    return d;
}

TEST(DeviceWords, TheListLineQuotesTheNameSoThatItReadsBack) {
    struct Case {
        const char* name;
        const char* line;
    };
    // A quote and a backslash gain a backslash, and the control byte 0x1b becomes the four
    // characters \x1b. The bytes c3 a4 are valid UTF-8 and stay as they are, while the lone ff is
    // not and is written \xff. The expected ä matches only when the compiler keeps the literal as
    // UTF-8.
    const std::vector<Case> cases = {
        {"Game Pad", R"(0: "Game Pad", axes 2, buttons 1, hats 0, game controller no)"},
        {"", R"(0: "", axes 2, buttons 1, hats 0, game controller no)"},
        {"The \"Best\" Pad",
         R"(0: "The \"Best\" Pad", axes 2, buttons 1, hats 0, game controller no)"},
        // A backslash is marked too, so that \x1b in a name is not an escape byte.
        {"C:\\pad \\x1b", R"(0: "C:\\pad \\x1b", axes 2, buttons 1, hats 0, game controller no)"},
        {"Pad\x1b[2J\xc3\xa4\xff",
         R"(0: "Pad\x1b[2Jä\xff", axes 2, buttons 1, hats 0, game controller no)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list_line(0, device(c.name, 2, 1)), c.line) << c.name;
    }
    DeviceInfo pad = hat_pad();
    EXPECT_EQ(list_line(12, pad),
              R"(12: "Xbox 360 Controller", axes 6, buttons 11, hats 1, game controller yes)");
}

TEST(DeviceWords, TheWindowTitleNamesTheStickAndItsControls) {
    struct Case {
        const char* name;
        Wiring wiring;
        const char* title;
    };
    // Wiring{} stands for axes 0,1 and buttons 0,1, and -1 marks a button the stick does not have:
    // {0, -1} reads "button 0, no B" and {-1, -1} reads "no buttons". Control bytes in the name
    // are escaped as in the list's line, but no quotes go around it.
    const std::vector<Case> cases = {
        {"Xbox 360 Controller", Wiring{}, "AXISPROBE: Xbox 360 Controller, axes 0,1, buttons 0,1"},
        {"Stick", Wiring{{4, 3}, {7, 7}}, "AXISPROBE: Stick, axes 4,3, buttons 7,7"},
        {"One Button", Wiring{{0, 1}, {0, -1}}, "AXISPROBE: One Button, axes 0,1, button 0, no B"},
        {"Sensor", Wiring{{0, 1}, {-1, -1}}, "AXISPROBE: Sensor, axes 0,1, no buttons"},
        {"", Wiring{}, "AXISPROBE: a joystick without a name, axes 0,1, buttons 0,1"},
        {"Pad\x1b]0;x\x07", Wiring{}, "AXISPROBE: Pad\\x1b]0;x\\x07, axes 0,1, buttons 0,1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window_title(c.name, c.wiring), c.title);
    }
    EXPECT_EQ(no_stick_title, "AXISPROBE: no joystick: plug one in, it is taken at once");
}

TEST(DeviceWords, WhatADeviceLacksForTheChoice) {
    const DeviceInfo pad = hat_pad();
    const DeviceInfo stick = device("Flight Stick", 3, 4);
    const DeviceInfo throttle = device("Throttle", 1, 4);
    const DeviceInfo dead = device("Unopened", 0, 0);
    struct Case {
        const char* what;
        void (*change)(DeviceChoice&);
        int index;
        DeviceInfo device;
        std::optional<std::string> lack;
    };
    // An untouched choice asks for axes 0 and 1, so the throttle with its single axis lacks axis
    // 1, and a device without axes gets the shorter "has no axes". nullopt means that the device
    // fits.
    const std::vector<Case> cases = {
        {"it fits", [](DeviceChoice&) {}, 0, pad, std::nullopt},
        {"axes beyond its own, named once",
         [](DeviceChoice& c) {
             c.axes = {Control::numbered(9), Control::numbered(9)};
         },
         1, pad, "has 6 axes, no axis 9"},
        {"one axis", [](DeviceChoice&) {}, 0, throttle, "has 1 axis, no axis 1"},
        {"no axes at all", [](DeviceChoice&) {}, 0, dead, "has no axes"},
        {"elsewhere in the list", [](DeviceChoice& c) { c.index = 99; }, 2, pad,
         "is at place 2, not 99"},
        {"a name it does not hold", [](DeviceChoice& c) { c.name_part = "xobx"; }, 0, pad,
         "its name does not hold 'xobx'"},
        {"not the stick taken before",
         [](DeviceChoice& c) {
             // Only the second string of the identity reaches the sentence, quoted and escaped as
             // in the list's line.
             c.taken = DeviceIdentity{"0300", "Old \"Pad\""};
         },
         0, pad, R"(is not "Old \"Pad\"", the joystick taken before)"},
        {"the d-pad, which is a hat",
         [](DeviceChoice& c) {
             c.buttons = {Control::named("dpup"), Control::named("dpdown")};
             // The flag makes the buttons a demand. Without it missing buttons are no lack, as the
             // last case shows with a device of two axes and no buttons.
             c.buttons_asked = true;
         },
         0, pad, "dpup is a hat on this pad; dpdown is a hat on this pad"},
        {"a name its mapping lacks, and a button beyond its own",
         [](DeviceChoice& c) {
             // Buttons count from 0, so 11 is the first number beyond the pad's eleven.
             c.buttons = {Control::named("paddle1"), Control::numbered(11)};
             c.buttons_asked = true;
         },
         0, pad, "its mapping has no paddle1; has 11 buttons, no button 11"},
        {"names on a joystick without a mapping: one lack, in its place among the others",
         [](DeviceChoice& c) {
             // Axis 7 is a lack by number. The names rightx and a fail for one shared reason, the
             // missing mapping, so they are gathered in one clause, and a, asked twice, appears
             // once.
             c.axes = {Control::numbered(7), Control::named("rightx")};
             c.buttons = {Control::named("a"), Control::named("a")};
             c.buttons_asked = true;
         },
         0, stick, "has 3 axes, no axis 7; is not a game controller, so it has no rightx, no a"},
        {"an axis and a button lacking",
         [](DeviceChoice& c) {
             c.axes = {Control::numbered(0), Control::numbered(3)};
             c.buttons = {Control::numbered(0), Control::numbered(4)};
             c.buttons_asked = true;
         },
         0, stick, "has 3 axes, no axis 3; has 4 buttons, no button 4"},
        {"default buttons it lacks are no lack", [](DeviceChoice&) {}, 0, device("Bare", 2, 0),
         std::nullopt},
    };
    for (const Case& c : cases) {
        // A new choice for each case, so that no change carries over into the next.
        DeviceChoice choice;
        c.change(choice);
        EXPECT_EQ(lack(choice, c.index, c.device), c.lack) << c.what;
    }
}

TEST(DeviceWords, TheReportForAChoiceThatNothingFits) {
    DeviceChoice choice;
    // Axis 1 is present on both devices and axis 9 on neither, so the lines name axis 9 alone. The
    // sensor's lack of buttons stays out, since the choice did not ask for them.
    choice.axes = {Control::numbered(9), Control::numbered(1)};
    const std::vector<DeviceInfo> devices = {device("Motion \"Sensor\"", 3, 0), hat_pad()};
    EXPECT_EQ(unfit_report(choice, devices),
              "no joystick present fits the options; the first that fits is taken when it is "
              "plugged in\n"
              "  0: \"Motion \\\"Sensor\\\"\": has 3 axes, no axis 9\n"
              "  1: \"Xbox 360 Controller\": has 6 axes, no axis 9\n");
    EXPECT_EQ(unfit_report(choice, {}),
              "no joystick is plugged in; the first that fits the options is taken when it "
              "is\n");
    // At the start, with the options as without them.
    EXPECT_EQ(no_stick_report(choice, true, devices), unfit_report(choice, devices));
    const std::vector<DeviceInfo> throttle = {device("Throttle", 1, 4)};
    EXPECT_EQ(no_stick_report(DeviceChoice{}, false, throttle),
              "no joystick: plug one in, it is taken at once\n"
              "  0: \"Throttle\": has 1 axis, no axis 1\n");
    EXPECT_EQ(no_stick_report(DeviceChoice{}, false, {}),
              "no joystick: plug one in, it is taken at once\n");
}

}  // namespace
}  // namespace axisprobe::live
