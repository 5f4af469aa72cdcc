// The scenario writer: the one time format and its short form, and every line it writes
// read back by the reader as what it was written from.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "machine/key_names.h"
#include "scenario/reader.h"
#include "scenario/writer.h"

namespace axisprobe::scenario {
namespace {

// Text made by the scenario writer is handed to parse_scenario, or to parse_time_us for single
// times, and the result is compared field by field with the values it was made from. The line
// functions return strings that are joined into one scenario, and the parse gives either a
// Scenario or a ScenarioError, so each test first checks which one it holds. Damaged device lines
// go the other way and must be refused with a fitting message. Keys that cannot be named are
// collected in a string the caller passes in.
TEST(ScenarioWriter, TimesAreSecondsWithSixDecimalsOrTheirShortForm) {
    struct Case {
        std::int64_t us;
        const char* text;
        const char* short_text;
    };
    // The short form drops trailing zeros, and the point too when nothing follows it: 250 us gives
    // 0.00025 and 3'000'000 gives 3. The last row fills nine digits on both sides of the point,
    // where any lost precision would show.
    const Case cases[] = {{0, "0.000000", "0"},
                          {250, "0.000250", "0.00025"},
                          {500'000, "0.500000", "0.5"},
                          {3'000'000, "3.000000", "3"},
                          {10'000'000, "10.000000", "10"},
                          {1'000'001, "1.000001", "1.000001"},
                          {999'999'999'999'999, "999999999.999999", "999999999.999999"}};
    for (const Case& c : cases) {
        EXPECT_EQ(time_text(c.us), c.text);
        EXPECT_EQ(short_time_text(c.us), c.short_text);
        EXPECT_EQ(parse_time_us(time_text(c.us)), c.us) << c.text;
        EXPECT_EQ(parse_time_us(short_time_text(c.us)), c.us) << c.short_text;
    }
    // A clock shows hundredths, so 7'250'000 us ends as 07.25, unlike the six decimals of a time.
    EXPECT_EQ(clock_text(9 * 3'600'000'000LL + 5 * 60'000'000LL + 7'250'000), "09:05:07.25");
    EXPECT_EQ(clock_text(24 * 3'600'000'000LL + 1'000'000), "00:00:01.00");  // the next day
}

TEST(ScenarioWriter, EveryLineReadsBackAsWhatItWasWrittenFrom) {
    std::string nameless;
    const std::string text =
        clock_line(9 * 3'600'000'000LL + 30'000) + cost_line("poll_key", 1) +
        refusal_line({true, Mode::vga16, 40, 50}) + refusal_line({false, Mode::vga16, 0, 0}) +
        event_line(100'000, axis_what(0, 128)) + event_line(200'000, axis_what(1, std::nullopt)) +
        event_line(300'000, button_what(1, true)) + event_line(400'000, button_what(0, false)) +
        event_line(500'000, keys_what({KeyString::character('a'), KeyString::character('"'),
                                       KeyString::character('\\')},
                                      nameless)) +
        event_line(600'000, keys_what({keys::f2, KeyString::character('b')}, nameless)) +
        end_line(2'000'000);
    EXPECT_EQ(nameless, "");
    const auto parsed = parse_scenario(text, "written.scn");
    // The message after the assertion is evaluated on failure alone; on success the std::get of
    // the error would throw, as the variant then holds a Scenario.
    ASSERT_TRUE(std::holds_alternative<Scenario>(parsed))
        << std::get<ScenarioError>(parsed).message << "\n"
        << text;
    const Scenario& s = std::get<Scenario>(parsed);
    EXPECT_EQ(s.clock_start_us, 9 * 3'600'000'000LL + 30'000);
    EXPECT_EQ(s.costs.poll_key_us, 1);
    ASSERT_EQ(s.refusals.size(), 2U);
    EXPECT_TRUE(s.refusals[0].grid);
    EXPECT_EQ(s.refusals[0].columns, 40);
    EXPECT_EQ(s.refusals[0].rows, 50);
    // A refusal without a grid carries just its mode, so the mode is compared and the zero columns
    // and rows are not.
    EXPECT_FALSE(s.refusals[1].grid);
    EXPECT_EQ(s.refusals[1].mode, Mode::vga16);
    EXPECT_EQ(s.end_us, 2'000'000);
    ASSERT_EQ(s.events.size(), 6U);
    const auto& x = std::get<AxisEvent>(s.events[0].what);
    EXPECT_EQ(x.axis, 0);
    EXPECT_EQ(x.counts, (AxisCounts{128}));
    // An axis written with std::nullopt must come back as silent, not as a count of 0.
    EXPECT_TRUE(std::get<AxisEvent>(s.events[1].what).silent);
    EXPECT_EQ(std::get<ButtonEvent>(s.events[2].what).button, 1);
    EXPECT_TRUE(std::get<ButtonEvent>(s.events[2].what).down);
    EXPECT_FALSE(std::get<ButtonEvent>(s.events[3].what).down);
    EXPECT_EQ(std::get<KeysEvent>(s.events[4].what).keys,
              (std::vector<KeyString>{KeyString::character('a'), KeyString::character('"'),
                                      KeyString::character('\\')}));
    EXPECT_EQ(std::get<KeysEvent>(s.events[5].what).keys,
              (std::vector<KeyString>{keys::f2, KeyString::character('b')}));
    EXPECT_EQ(s.events[5].time_us, 600'000);
}

TEST(ScenarioWriter, TheDeviceStreamsLinesReadBackAsWrittenAndBadOnesAreRefused) {
    StreamDevice pad;
    // The name holds a quote, a backslash and a newline at once: the first two must survive the
    // trip, the last would split the line in two.
    pad.name = "Pad \"9\" \\ with\na control byte";
    pad.guid = "030000005e0400008e02000014010000";
    pad.game_controller = true;
    pad.axis_names = {"leftx", "", "righttrigger"};
    pad.button_names = {"a", "b"};
    pad.hats = 2;
    pad.analogue = {false, true};
    pad.axis_low = -65536;
    pad.axis_high = 65536;
    pad.monitor_axes = {0, 2};
    // The -1 stands for a monitor button that the device does not supply, so the written form has
    // to carry a negative number as well.
    pad.monitor_buttons = {1, -1};
    StreamDevice bare;  // no names, no analogue buttons, the desktop's scale
    bare.axis_names = {"", ""};
    bare.button_names = {""};
    bare.analogue = {false};
    bare.monitor_axes = {0, 1};
    bare.monitor_buttons = {0, 0};
    // The indexes count from 0: axis 2 is the last of three and hat 1 the last of two. The axis
    // value is the low end of the pad's scale, which does not fit in 16 bits.
    const std::vector<ControlChange> changes = {{0, ControlKind::axis, 2, -65536, 0},
                                                {0, ControlKind::hat, 1, 9, 0},
                                                {0, ControlKind::button, 1, 1, 40000},
                                                {0, ControlKind::button, 0, 0, 0}};
    const std::string text =
        event_line(100'000, device_what(&pad)) + event_line(100'000, controls_what(changes)) +
        event_line(200'000, device_what(nullptr)) + event_line(300'000, device_what(&bare));
    const auto parsed = parse_scenario(text, "stream.scn");
    ASSERT_TRUE(std::holds_alternative<Scenario>(parsed))
        << std::get<ScenarioError>(parsed).message << "\n"
        << text;
    const Scenario& s = std::get<Scenario>(parsed);
    ASSERT_EQ(s.events.size(), 4U);
    // The expected device is a copy of pad with the name alone changed, so the comparison still
    // covers every other field.
    StreamDevice named = pad;
    named.name = "Pad \"9\" \\ with?a control byte";  // a name never ends its line
    EXPECT_EQ(*std::get<DeviceEvent>(s.events[0].what).device, named);
    EXPECT_EQ(std::get<ControlsEvent>(s.events[1].what).changes, changes);
    EXPECT_EQ(std::get<DeviceEvent>(s.events[2].what).device, nullptr);
    EXPECT_EQ(*std::get<DeviceEvent>(s.events[3].what).device, bare);

    struct Bad {
        const char* line;
        const char* says;
    };
    // This line is valid as it stands, so each refusal further down comes from the one field
    // changed in it.
    const std::string good_device = device_what(&bare);
    for (const Bad& bad : {
             // The refused changes are, in turn, one without a value, an empty one between two
             // commas, a second value on a hat, an unknown kind of control and an axis number out
             // of range.
             Bad{"at 1 pad a0", "pad takes its changes"},
             Bad{"at 1 pad a0:1,,b1:0", "pad takes its changes"},
             Bad{"at 1 pad h0:1/5", "pad takes its changes"},
             Bad{"at 1 pad x0:1", "pad takes its changes"},
             Bad{"at 1 pad a999:1", "pad takes its changes"},
             Bad{"at 1 device", "expected at SECONDS device none"},
             Bad{"at 1 device axes 2", "expected at SECONDS device none"},
         }) {
        const auto refused = parse_scenario(std::string(bad.line) + "\n", "bad.scn");
        ASSERT_TRUE(std::holds_alternative<ScenarioError>(refused)) << bad.line;
        EXPECT_NE(std::get<ScenarioError>(refused).message.find(bad.says), std::string::npos)
            << std::get<ScenarioError>(refused).message;
    }
    for (const auto& [from, to, says] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"axes 2", "axes 3", "axis-names are 3 names"},
             {"pair 0,1,0,0", "pair 0,2,0,0", "pair is the device's X,Y,A,B"},
             {"scale -32768,32767", "scale 5,5", "scale is LOW,HIGH"},
             {"analogue -", "analogue 1", "analogue lists buttons"},
             {"controller no", "controller maybe", "controller is yes or no"}}) {
        std::string line = "at 1 " + good_device + "\n";
        // The text in from must occur in the written line: a failed find would make replace throw
        // instead of testing the reader.
        line.replace(line.find(from), from.size(), to);
        if (from == "axes 2") {
            // A "-" lists no names and so could not disagree with the axis count. Two names
            // against three axes give the mismatch that the message is about; 12 is the length of
            // "axis-names -".
            line.replace(line.find("axis-names -"), 12, "axis-names a,b");
        }
        const auto refused = parse_scenario(line, "bad.scn");
        ASSERT_TRUE(std::holds_alternative<ScenarioError>(refused)) << line;
        EXPECT_NE(std::get<ScenarioError>(refused).message.find(says), std::string::npos)
            << std::get<ScenarioError>(refused).message;
    }
}

// A key without a name adds a space and its code to nameless, here " 1", while the other keys of
// the call are still written. When none is left the result is empty, not a bare "key". The second
// call leaves nameless at " 1", so a key already told is not told again.
TEST(ScenarioWriter, AKeyWithoutANameIsLeftOutAndTold) {
    std::string nameless;
    EXPECT_EQ(keys_what({keys::f2, KeyString::character('\x01')}, nameless), "key F2");
    EXPECT_EQ(nameless, " 1");
    EXPECT_EQ(keys_what({KeyString::character('\x01')}, nameless), "");
    EXPECT_EQ(nameless, " 1");
}

}  // namespace
}  // namespace axisprobe::scenario
