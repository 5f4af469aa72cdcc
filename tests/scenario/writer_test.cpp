// The scenario writer: the one time format and its short form, and every line it writes
// read back by the reader as what it was written from.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "machine/key_names.h"
#include "scenario/reader.h"
#include "scenario/writer.h"

namespace axisprobe::scenario {
namespace {

TEST(ScenarioWriter, TimesAreSecondsWithSixDecimalsOrTheirShortForm) {
    struct Case {
        std::int64_t us;
        const char* text;
        const char* short_text;
    };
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
    EXPECT_FALSE(s.refusals[1].grid);
    EXPECT_EQ(s.refusals[1].mode, Mode::vga16);
    EXPECT_EQ(s.end_us, 2'000'000);
    ASSERT_EQ(s.events.size(), 6U);
    const auto& x = std::get<AxisEvent>(s.events[0].what);
    EXPECT_EQ(x.axis, 0);
    EXPECT_EQ(x.counts, (AxisCounts{128}));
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

TEST(ScenarioWriter, AKeyWithoutANameIsLeftOutAndTold) {
    std::string nameless;
    EXPECT_EQ(keys_what({keys::f2, KeyString::character('\x01')}, nameless), "key F2");
    EXPECT_EQ(nameless, " 1");
    EXPECT_EQ(keys_what({KeyString::character('\x01')}, nameless), "");
    EXPECT_EQ(nameless, " 1");
}

}  // namespace
}  // namespace axisprobe::scenario
