// The page's pad rules: the address read as the desktop's options (percent-decoded, any
// length, names in any case), the standard mapping's names and triggers, which pad feeds
// the program and what is said when the address asks for what no pad has, the keys a
// pad's buttons give, and axis values as counts.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "web/pad_rules.h"

namespace axisprobe::web {
namespace {

using live::Control;

TEST(WebPad, PercentSignsAndPlusesAreDecodedAsBrowsersWriteThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"2%2C3", "2,3"}, {"2%2c3", "2,3"}, {"xbox+360", "xbox 360"}, {"%41%62", "Ab"},
        {"100%", "100%"}, {"%4", "%4"},     {"%zz1", "%zz1"},         {"%C3%A9", "\xC3\xA9"},
        {"%25", "%"},     {"", ""},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(percent_decoded(text), decoded) << text;
    }
}

TEST(WebPad, TheAddressIsReadAsTheDesktopsOptionsEachPartOnItsOwn) {
    struct Case {
        std::string query;
        std::optional<int> index;
        std::string name_part;
        std::array<Control, 2> axes;
        std::array<Control, 2> buttons;
        std::vector<std::string> refusals;
    };
    const auto n = Control::numbered;
    const auto named = Control::named;
    const std::array<Control, 2> x_y{n(0), n(1)};
    const std::array<Control, 2> a_b{n(0), n(1)};
    const std::vector<Case> cases = {
        {"", std::nullopt, "", x_y, a_b, {}},
        {"?pad=2", 2, "", x_y, a_b, {}},
        {"?buttons=1,0&pad=0&axes=3,2", 0, "", {n(3), n(2)}, {n(1), n(0)}, {}},
        {"?axes=2%2C3", std::nullopt, "", {n(2), n(3)}, a_b, {}},
        {"?ax%65s=2,3", std::nullopt, "", {n(2), n(3)}, a_b, {}},
        {"?axes=LeftTrigger,RIGHTY&buttons=dpup,Start",
         std::nullopt,
         "",
         {named("lefttrigger"), named("righty")},
         {named("dpup"), named("start")},
         {}},
        {"?pad=Xbox+360", std::nullopt, "Xbox 360", x_y, a_b, {}},
        // Spaces at the ends and beside a comma are no part of a value.
        {"?axes=2,%203&buttons=%201%20,0%20", std::nullopt, "", {n(2), n(3)}, {n(1), n(0)}, {}},
        {"?pad=+Xbox+360+", std::nullopt, "Xbox 360", x_y, a_b, {}},
        // A part given twice is neither, and said; the other parts stand.
        {"?pad=1&axes=2,3&pad=3",
         std::nullopt,
         "",
         {n(2), n(3)},
         a_b,
         {"pad: given more than once, so none of them is taken"}},
        {"?axes=2,3&axes=0,1&axes=4,5",
         std::nullopt,
         "",
         x_y,
         a_b,
         {"axes: given more than once, so none of them is taken"}},
        {"?other=1&&pad&utm_source=x", std::nullopt, "", x_y, a_b, {}},
        // What cannot be read keeps the default, and says why, in the address's words.
        {"?pad=-1",
         std::nullopt,
         "",
         x_y,
         a_b,
         {"pad: '-1' is not a place in the list: places are 0 to 255"}},
        {"?pad=256&axes=2",
         std::nullopt,
         "",
         x_y,
         a_b,
         {"pad: '256' is not a place in the list: places are 0 to 255",
          "axes: '2' is not two axes X,Y (numbers, or names such as leftx,lefty)"}},
        {"?buttons=a,b,c&axes=1.5,2",
         std::nullopt,
         "",
         x_y,
         a_b,
         {"buttons: 'a,b,c' is not two buttons A,B (numbers, or names such as a,b)",
          "axes: '1.5,2' is not two axes X,Y (numbers, or names such as leftx,lefty)"}},
        {"?pad=",
         std::nullopt,
         "",
         x_y,
         a_b,
         {"pad: the value is empty (a number or a part of a name)"}},
        // However long the address, its last part counts.
        {"?note=" + std::string(600, 'x') + "&axes=4,5", std::nullopt, "", {n(4), n(5)}, a_b, {}},
    };
    for (const Case& c : cases) {
        const QueryChoice read = parse_pad_query(c.query);
        const std::string shown = c.query.substr(0, 40);
        EXPECT_EQ(read.choice.index, c.index) << shown;
        EXPECT_EQ(read.choice.name_part, c.name_part) << shown;
        EXPECT_EQ(read.choice.axes, c.axes) << shown;
        EXPECT_EQ(read.choice.buttons, c.buttons) << shown;
        EXPECT_EQ(read.choice.buttons_asked,
                  c.query.find("buttons=") != std::string::npos && c.refusals.empty())
            << shown;
        EXPECT_EQ(read.refusals, c.refusals) << shown;
    }
}

const PadDescription standard_pad{"Standard Gamepad (test)", true, 4, 17};
const PadDescription plain_pad{"Plain stick", false, 4, 12};

TEST(WebPad, TheStandardMappingNamesItsControlsAndItsTriggersFollowItsAxes) {
    const live::DeviceInfo standard = device_info(standard_pad);
    EXPECT_EQ(standard.name, standard_pad.id);
    EXPECT_TRUE(standard.game_controller);
    EXPECT_EQ(standard.axes, 6);
    EXPECT_EQ(standard.buttons, 17);
    const auto number = [](const live::DeviceInfo& pad, const char* name, bool axis) {
        return live::control_number(Control::named(name), axis ? pad.axes : pad.buttons,
                                    axis ? pad.axis_bindings : pad.button_bindings);
    };
    EXPECT_EQ(number(standard, "leftx", true), 0);
    EXPECT_EQ(number(standard, "righty", true), 3);
    EXPECT_EQ(number(standard, "lefttrigger", true), 4);
    EXPECT_EQ(number(standard, "righttrigger", true), 5);
    EXPECT_EQ(number(standard, "a", false), 0);
    EXPECT_EQ(number(standard, "back", false), 8);
    EXPECT_EQ(number(standard, "start", false), 9);
    EXPECT_EQ(number(standard, "dpup", false), 12);
    EXPECT_EQ(number(standard, "guide", false), 16);
    EXPECT_EQ(axis_source(standard_pad, 3), (AxisSource{false, 3}));
    EXPECT_EQ(axis_source(standard_pad, 4), (AxisSource{true, 6}));
    EXPECT_EQ(axis_source(standard_pad, 5), (AxisSource{true, 7}));
    // A pad without the standard mapping has only its own axes, and no names.
    const live::DeviceInfo plain = device_info(plain_pad);
    EXPECT_FALSE(plain.game_controller);
    EXPECT_EQ(plain.axes, 4);
    EXPECT_TRUE(plain.axis_bindings.empty());
    EXPECT_TRUE(plain.button_bindings.empty());
    EXPECT_EQ(axis_source(plain_pad, 5), (AxisSource{false, 5}));
    // A standard pad too small for triggers has none.
    EXPECT_EQ(device_info({"Small", true, 2, 4}).axes, 2);
}

std::optional<live::DeviceInfo> info(const PadDescription& pad) { return device_info(pad); }

TEST(WebPad, TheFeedIsTheDesktopsChoiceWithAFallbackThatIsSaid) {
    const auto pedals = info({"Pedals", false, 1, 0});
    const auto motion = info({"Motion sensor", false, 3, 0});
    const auto plain = info(plain_pad);
    const auto standard = info(standard_pad);
    const std::optional<live::DeviceInfo> none;
    struct Case {
        const char* query;
        std::vector<std::optional<live::DeviceInfo>> pads;
        std::optional<int> in_use;
        std::optional<int> pad;
        live::Wiring wiring;
        std::vector<std::string> notes;
    };
    const live::Wiring first_two{{0, 1}, {0, 1}};
    const std::vector<Case> cases = {
        // The first pad with two axes and a button, else the first with two axes.
        {"", {none, pedals, motion, plain, standard}, std::nullopt, 3, first_two, {}},
        {"", {pedals, motion}, std::nullopt, 1, {{0, 1}, {-1, -1}}, {}},
        {"", {pedals}, std::nullopt, std::nullopt, {}, {"pad 0 \"Pedals\": has 1 axis, no axis 1"}},
        {"", {}, std::nullopt, std::nullopt, {}, {}},
        // The pad in use stays while it is there, even when one that fits comes before it.
        {"", {plain, standard}, 1, 1, first_two, {}},
        {"", {plain, none}, 1, 0, first_two, {}},
        // Chosen by place or by a part of its id.
        {"?pad=1", {plain, standard}, std::nullopt, 1, first_two, {}},
        {"?pad=1", {plain, standard}, 0, 1, first_two, {}},
        {"?pad=standard", {plain, standard}, std::nullopt, 1, first_two, {}},
        // Absent: said, and the same controls on the pad the default would take.
        {"?pad=99", {pedals, plain}, std::nullopt, 1, first_two, {"no pad is at place 99"}},
        {"?pad=1&axes=2,3", {plain}, std::nullopt, 0, {{2, 3}, {0, 1}}, {"no pad is at place 1"}},
        {"?pad=xbox", {plain}, std::nullopt, 0, first_two, {"no pad's id holds \"xbox\""}},
        // Controls no pad has: said, and the default's.
        {"?axes=5,6",
         {plain},
         std::nullopt,
         0,
         first_two,
         {"pad 0 \"Plain stick\": has 4 axes, no axis 5; has 4 axes, no axis 6"}},
        {"?axes=leftx,lefty",
         {plain},
         std::nullopt,
         0,
         first_two,
         {"pad 0 \"Plain stick\": is not a game controller, so it has no leftx, no lefty"}},
        {"?buttons=20,1",
         {plain, standard},
         std::nullopt,
         0,
         first_two,
         {"pad 0 \"Plain stick\": has 12 buttons, no button 20",
          "pad 1 \"Standard Gamepad (test)\": has 17 buttons, no button 20"}},
        // The standard mapping's names, the triggers among them.
        {"?axes=lefttrigger,righttrigger&buttons=dpup,start",
         {plain, standard},
         std::nullopt,
         1,
         {{4, 5}, {12, 9}},
         {}},
        {"?axes=leftx,righty", {plain, standard}, 0, 1, {{0, 3}, {0, 1}}, {}},
    };
    for (const Case& c : cases) {
        live::DeviceChoice choice = parse_pad_query(c.query).choice;
        const PadFeed feed = feed_for(choice, c.in_use, c.pads);
        EXPECT_EQ(feed.pad, c.pad) << c.query << " (" << c.pads.size() << " slots)";
        if (feed.pad) {
            EXPECT_EQ(feed.wiring, c.wiring) << c.query;
        }
        EXPECT_EQ(feed.notes, c.notes) << c.query;
    }
}

TEST(WebPad, APadChosenByPlaceIsFollowedByItsIdWhereverItIsListed) {
    const auto plain = info(plain_pad);
    const auto standard = info(standard_pad);
    live::DeviceChoice choice = parse_pad_query("?pad=1").choice;
    const std::vector<std::optional<live::DeviceInfo>> first{plain, standard};
    EXPECT_EQ(feed_for(choice, std::nullopt, first).pad, 1);
    // Plugged in again at place 0: taken there, not the other pad at its old place.
    const std::vector<std::optional<live::DeviceInfo>> again{standard, plain};
    EXPECT_EQ(feed_for(choice, std::nullopt, again).pad, 0);
    // Gone: said by its name, and the fallback feeds meanwhile.
    const std::vector<std::optional<live::DeviceInfo>> gone{plain, std::nullopt};
    const PadFeed without = feed_for(choice, 0, gone);
    EXPECT_EQ(without.pad, 0);
    EXPECT_EQ(without.notes,
              std::vector<std::string>{
                  "the pad taken before, \"Standard Gamepad (test)\", is not there"});
}

TEST(WebPad, ButtonsGiveKeysAnyOnAnAnyKeyScreenElseTheStandardOnesOfThePadInUse) {
    const auto bit = [](int b) { return std::uint32_t{1} << b; };
    PadFeed feed{1, {{0, 1}, {0, 1}}, {}};
    struct Case {
        std::vector<std::uint32_t> newly;
        bool standard;
        bool any_key_screen;
        std::vector<KeyString> keys;
    };
    const std::vector<Case> cases = {
        // Any button of any pad, once however many.
        {{bit(3), 0}, true, true, {keys::enter}},
        {{0, bit(0) | bit(9)}, false, true, {keys::enter}},
        {{0, 0}, true, true, {}},
        // Start, back and the d-pad of the pad in use.
        {{0, bit(9)}, true, false, {keys::enter}},
        {{0, bit(8)}, true, false, {keys::esc}},
        {{0, bit(12) | bit(15)}, true, false, {keys::up, keys::right}},
        {{0, bit(13) | bit(14)}, true, false, {keys::down, keys::left}},
        // The other face buttons, the shoulders and the left stick's press: F1 to F5.
        {{0, bit(2)}, true, false, {keys::f1}},
        {{0, bit(3) | bit(4)}, true, false, {keys::f2, keys::f3}},
        {{0, bit(5) | bit(10)}, true, false, {keys::f4, keys::f5}},
        // Neither the triggers, the right stick's press nor the guide button.
        {{0, bit(6) | bit(7) | bit(11) | bit(16)}, true, false, {}},
        // Not another pad's, nor a pad's without the standard mapping.
        {{bit(9), 0}, true, false, {}},
        {{0, bit(9)}, false, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys_for_presses(c.newly, feed, c.standard, c.any_key_screen), c.keys)
            << c.newly[0] << "," << c.newly[1] << (c.any_key_screen ? " at an any-key screen" : "");
    }
    // The fire buttons are the program's: the d-pad's up as A gives no Up.
    feed.wiring.buttons = {12, 9};
    const std::vector<std::uint32_t> up_and_start{0, bit(12) | bit(9) | bit(8)};
    EXPECT_EQ(keys_for_presses(up_and_start, feed, true, false), std::vector<KeyString>{keys::esc});
    const PadFeed no_pad{};
    EXPECT_TRUE(keys_for_presses(up_and_start, no_pad, true, false).empty());
}

TEST(WebPad, AxisValuesBecomeCounts) {
    const std::pair<double, int> cases[] = {
        {-1.0, 0},  {-0.99, 1},  {-0.5, 64},     {0.0, 128},       {0.25, 160},
        {0.5, 192}, {0.99, 254}, {0.995, 255},   {1.0, 255},       {1.5, 255},
        {-1.5, 0},  {NAN, 0},    {-0.0001, 127}, {0.0078125, 129},
    };
    for (const auto& [value, count] : cases) {
        EXPECT_EQ(count_of(value), count) << value;
    }
}

}  // namespace
}  // namespace axisprobe::web
