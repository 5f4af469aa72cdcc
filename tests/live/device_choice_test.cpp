// The choice of joystick A on plain device descriptions: which device, which of its axes
// and buttons, and the line the list shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "live/device_choice.h"

namespace axisprobe::live {
namespace {

DeviceInfo device(std::string name, int axes, int buttons) {
    DeviceInfo d;
    d.name = std::move(name);
    d.axes = axes;
    d.buttons = buttons;
    return d;
}

// A pad whose mapping does not follow its own order.
DeviceInfo mapped_pad() {
    DeviceInfo d = device("Game Pad", 6, 8);
    d.game_controller = true;
    d.axis_bindings = {{"leftx", 0}, {"lefty", 1}, {"rightx", 3}, {"righty", 4},
                       {"lefttrigger", 2}, {"righttrigger", 5}};
    d.button_bindings = {{"a", 0}, {"b", 1}, {"x", 3}, {"y", 2}, {"leftshoulder", 6}};
    return d;
}

DeviceChoice choice(void (*change)(DeviceChoice&)) {
    DeviceChoice c;
    change(c);
    return c;
}

TEST(DeviceChoice, TheDeviceTaken) {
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
    const std::vector<Case> cases = {
        {"none present", {}, {}, std::nullopt},
        {"the first with two axes and a button", {}, {throttle, stick, pad}, 1},
        {"a button-less sensor listed first is passed over", {}, {sensor, pad}, 1},
        {"else the first with two axes", {}, {throttle, sensor}, 1},
        {"one axis is never enough", {}, {throttle}, std::nullopt},
        {"by place", choice([](DeviceChoice& c) { c.index = 2; }), {stick, sensor, pad}, 2},
        {"by place, a button-less one too", choice([](DeviceChoice& c) { c.index = 0; }),
         {sensor, pad}, 0},
        {"by place, absent", choice([](DeviceChoice& c) { c.index = 3; }), {stick, pad},
         std::nullopt},
        {"by place, without the axes", choice([](DeviceChoice& c) { c.index = 0; }),
         {throttle, pad}, std::nullopt},
        {"by a part of the name in any case",
         choice([](DeviceChoice& c) { c.name_part = "pAD"; }), {stick, pad}, 1},
        {"by name, absent", choice([](DeviceChoice& c) { c.name_part = "wheel"; }),
         {stick, pad}, std::nullopt},
        {"by name, the first preferred of those named",
         choice([](DeviceChoice& c) { c.name_part = "s"; }), {sensor, stick}, 1},
        {"axes by number pass over devices without them",
         choice([](DeviceChoice& c) { c.axes = {Control::numbered(4), Control::numbered(5)}; }),
         {stick, pad}, 1},
        {"axes by name need a game controller",
         choice([](DeviceChoice& c) {
             c.axes = {Control::named("rightx"), Control::named("righty")};
         }),
         {stick, pad}, 1},
        {"buttons asked for must be there",
         choice([](DeviceChoice& c) {
             c.buttons = {Control::numbered(5), Control::numbered(0)};
             c.buttons_asked = true;
         }),
         {stick, pad}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_device(c.choice, c.devices), c.taken) << c.what;
    }
}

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
             c.axes = {Control::numbered(5), Control::numbered(2)};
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
             c.buttons = {Control::named("a"), Control::named("start")};
             c.buttons_asked = true;
         }),
         pad, std::nullopt},
        {"names on a joystick with no mapping", choice([](DeviceChoice& c) {
             c.axes = {Control::named("leftx"), Control::named("lefty")};
         }),
         one_button, std::nullopt},
        {"an axis beyond the device's", choice([](DeviceChoice& c) {
             c.axes = {Control::numbered(0), Control::numbered(6)};
         }),
         pad, std::nullopt},
        {"an asked button beyond the device's", choice([](DeviceChoice& c) {
             c.buttons = {Control::numbered(0), Control::numbered(1)};
             c.buttons_asked = true;
         }),
         one_button, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wiring_for(c.choice, c.device), c.wiring) << c.what;
    }
}

TEST(DeviceChoice, TheListLine) {
    DeviceInfo pad = mapped_pad();
    pad.hats = 1;
    EXPECT_EQ(list_line(0, pad), "0: \"Game Pad\", axes 6, buttons 8, hats 1, game controller yes");
    EXPECT_EQ(list_line(12, device("", 0, 0)),
              "12: \"\", axes 0, buttons 0, hats 0, game controller no");
    EXPECT_EQ(list_line(1, device("Pad\x1b[2J\xc3\xa4", 2, 0)),
              "1: \"Pad\\x1b[2J\xc3\xa4\", axes 2, buttons 0, hats 0, game controller no");
}

}  // namespace
}  // namespace axisprobe::live
