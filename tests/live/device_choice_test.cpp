// The choice of joystick A on plain device descriptions: which device, which of its axes
// and buttons, and the line the list shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "live/device_choice.h"
#include "device_fixture.h"

namespace axisprobe::live {
namespace {

using testing::device;

// A pad whose mapping does not follow its own order.
DeviceInfo mapped_pad() {
    // Axes run from 0 to 5 and buttons from 0 to 7, so axis 6 is the first number this pad lacks.
    DeviceInfo d = device("Game Pad", 6, 8);
    d.game_controller = true;
    // The right stick sits on axes 3 and 4 with a trigger on 2 between the sticks, so a lookup
    // that took a name's place in the list as its number would give 2 for rightx and not 3.
    d.axis_bindings = {{"leftx", 0},  {"lefty", 1},       {"rightx", 3},
                       {"righty", 4}, {"lefttrigger", 2}, {"righttrigger", 5}};
    // x and y are bound crosswise to 3 and 2, and there is no start, which the wiring test needs
    // as a name that cannot be resolved.
    d.button_bindings = {{"a", 0}, {"b", 1}, {"x", 3}, {"y", 2}, {"leftshoulder", 6}};
    return d;
}

// Starts from the default choice, so a table row states just the fields it changes. The plain
// function pointer accepts lambdas that capture nothing.
DeviceChoice choice(void (*change)(DeviceChoice&)) {
    DeviceChoice c;
    change(c);
    return c;
}

TEST(DeviceChoice, TheDeviceTaken) {
    // The sensor falls short on buttons and the throttle on axes, so each rule of the default
    // choice has a device that fails it alone.
    const DeviceInfo sensor = device("Motion Sensors", 3, 0);
    const DeviceInfo throttle = device("Throttle", 1, 4);
    const DeviceInfo stick = device("Flight Stick", 3, 4);
    const DeviceInfo pad = mapped_pad();
    struct Case {
        const char* what;
        DeviceChoice choice;
        std::vector<DeviceInfo> devices;
        std::optional<std::size_t> taken;
    };
    // The expected value is a place in that row's own device list, counted from 0, or nullopt when
    // nothing fits.
    const std::vector<Case> cases = {
        {"none present", {}, {}, std::nullopt},
        {"the first with two axes and a button", {}, {throttle, stick, pad}, 1},
        {"a button-less sensor listed first is passed over", {}, {sensor, pad}, 1},
        {"else the first with two axes", {}, {throttle, sensor}, 1},
        {"one axis is never enough", {}, {throttle}, std::nullopt},
        {"by place", choice([](DeviceChoice& c) { c.index = 2; }), {stick, sensor, pad}, 2},
        {"by place, a button-less one too",
         choice([](DeviceChoice& c) { c.index = 0; }),
         {sensor, pad},
         0},
        {"by place, absent",
         choice([](DeviceChoice& c) { c.index = 3; }),
         {stick, pad},
         std::nullopt},
        {"by place, without the axes",
         choice([](DeviceChoice& c) { c.index = 0; }),
         {throttle, pad},
         std::nullopt},
        {"by a part of the name in any case",
         choice([](DeviceChoice& c) { c.name_part = "pAD"; }),
         {stick, pad},
         1},
        {"by name, absent",
         choice([](DeviceChoice& c) { c.name_part = "wheel"; }),
         {stick, pad},
         std::nullopt},
        {"by name, the first preferred of those named",
         choice([](DeviceChoice& c) { c.name_part = "s"; }),
         {sensor, stick},
         1},
        {"axes by number pass over devices without them",
         choice([](DeviceChoice& c) {
             // The stick's three axes end at 2, so the first device with axes 4 and 5 is the pad.
             c.axes = {Control::numbered(4), Control::numbered(5)};
         }),
         {stick, pad},
         1},
        {"axes by name need a game controller",
         choice([](DeviceChoice& c) {
             c.axes = {Control::named("rightx"), Control::named("righty")};
         }),
         {stick, pad},
         1},
        {"buttons asked for must be there",
         choice([](DeviceChoice& c) {
             // The stick has buttons 0 to 3: button 0 is there but 5 is not, and one missing
             // button is enough to pass it over.
             c.buttons = {Control::numbered(5), Control::numbered(0)};
             c.buttons_asked = true;
         }),
         {stick, pad},
         1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_device(c.choice, c.devices), c.taken) << c.what;
    }
}

// Here the device is already given, and the choice is turned into the numbers to read: the axis
// pair first, then the button pair. One control that cannot be found leaves no wiring at all,
// except a default button, which becomes -1.
TEST(DeviceChoice, TheControlsOfTheDeviceTaken) {
    const DeviceInfo pad = mapped_pad();
    const DeviceInfo one_button = device("One Button", 2, 1);
    struct Case {
        const char* what;
        DeviceChoice choice;
        DeviceInfo device;
        std::optional<Wiring> wiring;
    };
    const std::vector<Case> cases = {
        {"the default", {}, pad, Wiring{{0, 1}, {0, 1}}},
        {"a default button that is missing reads up", {}, one_button, Wiring{{0, 1}, {0, -1}}},
        {"numbers", choice([](DeviceChoice& c) {
             // The order asked for is kept: 5 stays first although 2 is lower.
             c.axes = {Control::numbered(5), Control::numbered(2)};
             // One button may serve for both.
             c.buttons = {Control::numbered(7), Control::numbered(7)};
             c.buttons_asked = true;
         }),
         pad, Wiring{{5, 2}, {7, 7}}},
        {"names through the mapping", choice([](DeviceChoice& c) {
             c.axes = {Control::named("rightx"), Control::named("righty")};
             c.buttons = {Control::named("x"), Control::named("leftshoulder")};
             c.buttons_asked = true;
         }),
         pad, Wiring{{3, 4}, {3, 6}}},
        {"a name the mapping lacks", choice([](DeviceChoice& c) {
             // a resolves to 0, but start has no binding, and half a match is refused.
             c.buttons = {Control::named("a"), Control::named("start")};
             c.buttons_asked = true;
         }),
         pad, std::nullopt},
        {"names on a joystick with no mapping", choice([](DeviceChoice& c) {
             // This device does have axes 0 and 1, so the numbers would fit; it is the names that
             // cannot be resolved.
             c.axes = {Control::named("leftx"), Control::named("lefty")};
         }),
         one_button, std::nullopt},
        {"an axis beyond the device's", choice([](DeviceChoice& c) {
             c.axes = {Control::numbered(0), Control::numbered(6)};
         }),
         pad, std::nullopt},
        {"an asked button beyond the device's", choice([](DeviceChoice& c) {
             // The default choice met the same missing button 1 with -1; with buttons_asked set it
             // refuses the device instead.
             c.buttons = {Control::numbered(0), Control::numbered(1)};
             c.buttons_asked = true;
         }),
         one_button, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wiring_for(c.choice, c.device), c.wiring) << c.what;
    }
}

// The choice starts out by place, is then held to the device found there, and from that point the
// GUID decides and not the place.
TEST(DeviceChoice, AStickTakenByPlaceIsFollowedWhereverItIsListedLater) {
    DeviceInfo pad = mapped_pad();
    pad.guid = "03000000de280000ff11000001000000";
    DeviceInfo other = device("Other Pad", 2, 2);
    other.guid = "03000000de280000ff11000002000000";
    // Same make, same name, another GUID: not the stick that was taken.
    DeviceInfo look_alike = pad;
    // Everything but the GUID is copied from the pad, so a match by name or controls would wrongly
    // accept it.
    look_alike.guid = "05000000de280000ff11000001000000";
    DeviceChoice choice;
    choice.index = 1;
    // The rest of the test rests on place 1 being the pad, so it stops here if that fails.
    ASSERT_EQ(choose_device(choice, std::vector{other, pad}), 1U);
    hold_to(choice, pad);
    const DeviceChoice held = choice;
    // Taking it again changes nothing: the choice holds to the first device taken.
    hold_to(choice, other);
    EXPECT_EQ(choice, held);

    struct Case {
        const char* what;
        std::vector<DeviceInfo> devices;
        std::optional<std::size_t> taken;
    };
    // The choice still carries index 1. In the second row that place holds the other pad, yet 0 is
    // expected; in the fourth the other pad would fit by place, yet nothing is taken.
    const std::vector<Case> cases = {
        {"back at its place", {other, pad}, 1},
        {"plugged in again at another place", {pad, other}, 0},
        {"further down the list", {other, other, other, pad}, 3},
        {"another device at its place", {other, other}, std::nullopt},
        {"a pad of the same name with another GUID", {other, look_alike}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_device(choice, c.devices), c.taken) << c.what;
    }

    // A choice by name, or none, holds to nothing: it takes what fits as before.
    DeviceChoice by_name;
    by_name.name_part = "pad";
    hold_to(by_name, pad);
    EXPECT_FALSE(by_name.taken);
    // Both names contain "pad" in some case, so the first listed wins, although hold_to was given
    // the second.
    EXPECT_EQ(choose_device(by_name, std::vector{other, pad}), 0U);
}

TEST(DeviceChoice, NamesMatchInAnyCaseOfAnyScript) {
    struct Case {
        const char* name;
        const char* part;
        bool named;
    };
    // Folding goes character by character: capital and final sigma both become σ and so match,
    // while ß stays one letter and cannot equal SS. An empty part matches any name.
    const std::vector<Case> cases = {
        {"Xbox 360 Controller", "XBOX", true},
        {"Manette Ébène", "ÉBÈNE", true},
        {"Manette Ébène", "ebene", false},  // an accent is no case
        {"Ŀogitech ŁÓDŹ", "łódź", true},
        {"ΠΑΙΧΝΙΔΙ Σ", "παιχνιδι ς", true},
        {"Джойстик ЁЖ", "джойстик ёж", true},
        {"Straße", "STRASSE", false},  // one letter never folds to two
        {"Pad", "", true},
    };
    for (const Case& c : cases) {
        // A fresh choice for each row sets the name part alone, so no place or held device can
        // sway the result.
        DeviceChoice choice;
        choice.name_part = c.part;
        EXPECT_EQ(names_device(choice, 0, device(c.name, 2, 2)), c.named)
            << c.name << " / " << c.part;
    }
}

}  // namespace
}  // namespace axisprobe::live
