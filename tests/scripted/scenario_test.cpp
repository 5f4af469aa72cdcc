// The scenario parser: every refusal names its file and line, times are exact, keys map
// to the keyboard's codes and equal times keep file order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/scenario_file.h"
#include "machine/key_names.h"
#include "scenario/reader.h"

namespace axisprobe::harness {
namespace {

using namespace axisprobe::scenario;

// Reports a refusal with ADD_FAILURE because gtest's fatal assertions return void and can't stand
// in a function that returns a value. The caller then goes on with an empty Scenario, so a test
// that indexes events or refusals first asserts their size.
Scenario parse_ok(const std::string& text) {
    auto parsed = parse_scenario(text, "t.scn");
    if (const auto* e = std::get_if<ScenarioError>(&parsed)) {
        ADD_FAILURE() << e->message;
        return {};
    }
    return std::get<Scenario>(parsed);
}

TEST(ScenarioParse, DirectivesAndDefaults) {
    const Scenario defaults = parse_ok("");
    // The LL on the first factor makes the whole product 64-bit: noon is 43,200,000,000 us, more
    // than a 32-bit int holds.
    EXPECT_EQ(defaults.clock_start_us, 12LL * 3600 * 1'000'000);
    EXPECT_EQ(defaults.end_us, 600'000'000);
    EXPECT_TRUE(defaults.costs.read_axis_port);
    // The start-up tests lean on this default: one poll of the title wait costs 10 us, which puts
    // their vga16 switch at 0.000010 in the events log.
    EXPECT_EQ(defaults.costs.poll_key_us, 10);

    // One file that uses each directive, with a blank line, a full-line comment, a trailing
    // comment and a single CRLF ending mixed in. None of these may disturb the values or the line
    // numbers checked below.
    const Scenario s = parse_ok(
        "# a comment line\n"
        "\n"
        "clock 23:59:58.50   # trailing comment\n"
        "cost read_axis 0\n"
        "cost poll_key 7\n"
        "cost button_down 3\n"
        "cost button_latched 4\n"
        "cost seconds_since_midnight 2\n"
        "display refuse grid 40x50\n"
        "display refuse mode vga16\n"
        "end 30\r\n"
        "at 1 axis x 128\n"
        "at 1 axis y seq 100 100 130 100\n"
        "at 2 axis x silent\n"
        "at 3 button b down\n"
        "at 4 snap monitor-rest_1\n");
    // 23:59:58 is 86,398 s, and .50 adds half a second, so the clock starts at 86,398,500,000 us.
    EXPECT_EQ(s.clock_start_us, (23LL * 3600 + 59 * 60 + 58) * 1'000'000 + 500'000);
    // Giving read_axis a number switches off the port-based cost, even when the number is 0. Zero
    // is therefore a real cost here, while poll_key and seconds_since_midnight refuse it in the
    // bad-line table below.
    EXPECT_FALSE(s.costs.read_axis_port);
    EXPECT_EQ(s.costs.read_axis_us, 0);
    EXPECT_EQ(s.costs.poll_key_us, 7);
    EXPECT_EQ(s.costs.button_down_us, 3);
    EXPECT_EQ(s.costs.button_latched_us, 4);
    EXPECT_EQ(s.costs.seconds_since_midnight_us, 2);
    ASSERT_EQ(s.refusals.size(), 2U);
    EXPECT_TRUE(s.refusals[0].grid);
    EXPECT_EQ(s.refusals[0].columns, 40);
    EXPECT_EQ(s.refusals[0].rows, 50);
    EXPECT_FALSE(s.refusals[1].grid);
    EXPECT_EQ(s.refusals[1].mode, Mode::vga16);
    EXPECT_EQ(s.end_us, 30'000'000);
    ASSERT_EQ(s.events.size(), 5U);
    // Both axis lines at time 1 keep their file order, so y comes second. Axes are numbered x 0
    // and y 1, and std::get throws, failing the test, if the event is of another kind.
    const auto& y = std::get<AxisEvent>(s.events[1].what);
    EXPECT_EQ(y.axis, 1);
    // The repeated 100 stays: a sequence is a list of successive counts, not of changes.
    EXPECT_EQ(y.counts, (AxisCounts{100, 100, 130, 100}));
    EXPECT_TRUE(std::get<AxisEvent>(s.events[2].what).silent);
    EXPECT_EQ(std::get<ButtonEvent>(s.events[3].what).button, 1);
    EXPECT_TRUE(std::get<ButtonEvent>(s.events[3].what).down);
    EXPECT_EQ(std::get<SnapEvent>(s.events[4].what).name, "monitor-rest_1");
    EXPECT_EQ(s.events[4].line, 16);
}

TEST(ScenarioParse, TimesAreExactMicroseconds) {
    const struct {
        const char* text;
        std::int64_t us;
    } cases[] = {
        {"0", 0},
        {"1", 1'000'000},
        {"0.000001", 1},
        {"0.1", 100'000},
        {"2.999999", 2'999'999},
        {"600", 600'000'000},
        {"123456789.5", 123'456'789'500'000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_time_us(c.text), c.us) << c.text;
    }
    // A time is one to nine digits, then optionally a point with one to six more. Signs,
    // exponents, a comma, hex and leading blanks are all refused, and 1.0000001 is refused for its
    // seventh decimal rather than rounded.
    for (const char* bad : {"", ".5", "1.", "1.0000001", "-1", "+1", "1e3", "1,5", "0x10",
                            "1234567890", "1.2.3", " 1"}) {
        EXPECT_FALSE(parse_time_us(bad)) << bad;
    }
}

// The function keys are not one run of codes: F1 to F10 are 59 to 68, but F11 jumps to 133, where
// counting on would give 69. In a quoted name exactly one character stands between the outer
// quotes, so ''' is the quote itself without an escape.
TEST(ScenarioParse, KeyNames) {
    const struct {
        const char* name;
        KeyString key;
    } cases[] = {
        {"F1", KeyString::extended(59)},        {"F10", KeyString::extended(68)},
        {"F11", KeyString::extended(133)},      {"F12", KeyString::extended(134)},
        {"Up", KeyString::extended(72)},        {"Down", KeyString::extended(80)},
        {"Left", KeyString::extended(75)},      {"Right", KeyString::extended(77)},
        {"Home", KeyString::extended(71)},      {"End", KeyString::extended(79)},
        {"PgUp", KeyString::extended(73)},      {"PgDn", KeyString::extended(81)},
        {"Ins", KeyString::extended(82)},       {"Del", KeyString::extended(83)},
        {"Esc", KeyString::character(27)},      {"Enter", KeyString::character(13)},
        {"Backspace", KeyString::character(8)}, {"Tab", KeyString::character(9)},
        {"Space", KeyString::character(' ')},   {"'a'", KeyString::character('a')},
        {"'#'", KeyString::character('#')},     {"' '", KeyString::character(' ')},
        {"'''", KeyString::character('\'')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
    }
    // Names are case-sensitive, a bare letter needs its quotes, '' holds too few characters and
    // 'ab' too many, and a control character such as a tab is refused even inside quotes.
    for (const char* bad : {"f1", "F0", "F13", "enter", "a", "''", "'ab'", "'\t'"}) {
        EXPECT_FALSE(key_from_name(bad)) << bad;
    }

    // In a file: several names on a line, quoted characters that look like comments or
    // separators, and a text whose characters become one key each.
    const Scenario s = parse_ok(
        "at 0 key F2 Down '#' ' ' Enter # comment\n"
        "at 0 text \"a #\\\"\\\\\"\n");
    // A line makes one event however many keys it names. The keys travel together in that event's
    // list, in the order written.
    ASSERT_EQ(s.events.size(), 2U);
    EXPECT_EQ(std::get<KeysEvent>(s.events[0].what).keys,
              (std::vector<KeyString>{keys::f2, keys::down, KeyString::character('#'), keys::space,
                                      keys::enter}));
    // Once C++ has taken its own escapes, the file holds "a #\"\\", where a backslash escapes a
    // quote or another backslash. That leaves five keys, and the # inside the quotes starts no
    // comment.
    EXPECT_EQ(
        std::get<KeysEvent>(s.events[1].what).keys,
        (std::vector<KeyString>{KeyString::character('a'), keys::space, KeyString::character('#'),
                                KeyString::character('"'), KeyString::character('\\')}));
}

TEST(ScenarioParse, EqualTimesKeepFileOrder) {
    // Ties are decided on the converted microseconds, not on the spelling: 2 and 2.000000 both
    // give 2000000, so c stays before d. The 0.999999 line is last in the file but must move to
    // the front.
    const Scenario s = parse_ok(
        "at 2 snap c\n"
        "at 1 snap a\n"
        "at 2.000000 snap d\n"
        "at 1.0 snap b\n"
        "at 0.999999 snap first\n");
    std::vector<std::string> names;
    for (const Event& e : s.events) {
        names.push_back(std::get<SnapEvent>(e.what).name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "b", "c", "d"}));
}

// More equal-time events than a sort handles by insertion, and out of order, so that
// only a stable sort keeps them as the file gives them: of each kind.
TEST(ScenarioParse, ManyEqualTimeEventsOfEachKindKeepFileOrder) {
    constexpr int many = 40;
    std::string text = "end 5\n";
    for (int i = 0; i < many; ++i) {
        text += "at 1 axis x " + std::to_string(i) + "\n";
        text += "at 1 key '" + std::string(1, static_cast<char>('A' + i % 26)) + "'\n";
        text += std::string("at 1 button a ") + (i % 2 == 0 ? "down" : "up") + "\n";
        // The number keeps each snapshot name distinct, since a repeated name would be refused.
        text += "at 1 snap s" + std::to_string(i) + "\n";
    }
    text += "at 0.5 axis y 7\n";  // earlier than all the others, last in the file
    const Scenario s = parse_ok(text);
    // 40 rounds of four events plus the axis y line make 161. The assertion also guards the access
    // to events[0] below.
    ASSERT_EQ(s.events.size(), 4U * many + 1);
    EXPECT_EQ(std::get<AxisEvent>(s.events[0].what).axis, 1);
    std::vector<int> lines;
    // The scan starts at 1 because event 0 is the axis y line, number 162 in the file, which would
    // break the rising order of the lines tied at time 1.
    for (std::size_t i = 1; i < s.events.size(); ++i) {
        lines.push_back(s.events[i].line);
    }
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    std::vector<std::int16_t> counts;
    std::string keys;
    std::vector<bool> downs;
    std::vector<std::string> snaps;
    for (const Event& e : s.events) {
        // The axis test keeps the early y event out of the x counts. That event then falls through
        // the other branches, none of which matches an AxisEvent.
        if (const auto* a = std::get_if<AxisEvent>(&e.what); a != nullptr && a->axis == 0) {
            counts.push_back(a->counts[0]);
        } else if (const auto* k = std::get_if<KeysEvent>(&e.what)) {
            keys += static_cast<char>(k->keys.at(0)[0]);
        } else if (const auto* b = std::get_if<ButtonEvent>(&e.what)) {
            downs.push_back(b->down);
        } else if (const auto* snap = std::get_if<SnapEvent>(&e.what)) {
            snaps.push_back(snap->name);
        }
    }
    for (int i = 0; i < many; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // at() throws if a kind has lost events, so a short list fails the test instead of being
        // read past its end. Checking each kind by itself also shows that values stayed with their
        // own lines, for example that the 27th key is 'A' again.
        EXPECT_EQ(counts.at(at), i);
        EXPECT_EQ(keys.at(at), 'A' + i % 26);
        EXPECT_EQ(downs.at(at), i % 2 == 0);
        EXPECT_EQ(snaps.at(at), std::string("s").append(std::to_string(i)));
    }
}

// A clock line's fraction is hundredths: one digit is tenths, never hundredths.
TEST(ScenarioParse, ClockLinesReadTheirFractionAsHundredths) {
    constexpr std::int64_t noon_us = 12LL * 3600 * 1'000'000;
    const struct {
        const char* clock;
        std::int64_t us;
    } cases[] = {
        {"00:00:00", 0},
        {"12:00:00", noon_us},
        {"12:00:00.5", noon_us + 500'000},
        {"12:00:00.50", noon_us + 500'000},
        {"12:00:00.05", noon_us + 50'000},
        {"12:00:00.9", noon_us + 900'000},
        {"23:59:59.99", 86'399'990'000},
        {"07:08:09.1", ((7LL * 60 + 8) * 60 + 9) * 1'000'000 + 100'000},
    };
    // Filling the fraction on the right gives .5 and .50 the same 500000 us, while .05 gives
    // 50000. For 07:08:09.1 the whole part is 25,689 s, so the start is 25,689,100,000 us.
    for (const auto& c : cases) {
        EXPECT_EQ(parse_ok(std::string("clock ") + c.clock + "\n").clock_start_us, c.us) << c.clock;
    }
}

TEST(ScenarioParse, BadLinesAreRefusedWithFileAndLine) {
    // The C++ escapes matter in the text rows: \\n puts a backslash and an n in the file, which
    // tests the escape rule, while \t puts a real tab there, which tests the printable rule.
    // Reserved snapshot names are matched without regard to case, yet the message keeps the
    // spelling given.
    const struct {
        const char* line;
        const char* says;  // a fragment of the message
    } cases[] = {
        {"frobnicate 1", "unknown directive"},
        {"clock 24:00:00.00", "clock time"},
        {"clock 12:60:00", "clock time"},
        {"clock 12:00:00.123", "clock time"},
        {"clock 12:00", "clock time"},
        {"cost read_axis -1", "cost read_axis"},
        {"cost read_axis fast", "cost read_axis"},
        {"cost poll_key port", "cost poll_key"},
        {"cost poll_key 0", "cost poll_key"},
        {"cost seconds_since_midnight 0", "cost seconds_since_midnight"},
        {"cost sleep 5", "unknown cost"},
        {"cost poll_key", "incomplete"},
        {"display refuse grid 40", "grid"},
        {"display refuse grid 0x50", "grid"},
        {"display refuse mode cga", "mode"},
        {"display accept mode vga16", "display refuse"},
        {"end", "incomplete"},
        {"end 1.5 2", "unexpected"},
        {"end -3", "the end is seconds"},
        {"at x key Enter", "time"},
        {"at 1", "incomplete"},
        {"at 1 key", "key name"},
        {"at 1 key Enter Foo", "unknown key name 'Foo'"},
        {"at 1 key \"Enter\"", "unknown key name"},
        {"at 1 text abc", "double quotes"},
        {"at 1 text \"abc", "unterminated"},
        {"at 1 text \"a\\nb\"", "backslash"},
        {"at 1 text \"tab\there\"", "printable"},
        {"at 1 axis z 5", "axis"},
        {"at 1 axis x 256", "count"},
        {"at 1 axis x -1", "count"},
        {"at 1 axis x", "incomplete"},
        {"at 1 axis y seq", "seq"},
        {"at 1 axis y seq 1 2 300", "count"},
        {"at 1 axis x silent now", "unexpected"},
        {"at 1 button c down", "button"},
        {"at 1 button a pressed", "down or up"},
        {"at 1 snap", "incomplete"},
        {"at 1 snap ../escape", "snapshot name"},
        {"at 1 snap /tmp/x", "snapshot name"},
        {"at 1 snap a.b", "snapshot name"},
        {"at 1 snap final", "taken"},
        {"at 1 snap Events", "taken"},
        {"at 1 snap rePort", "the snapshot name 'rePort' is taken by the run's own files"},
        {"at 1 snap "
         "a12345678901234567890123456789012345678901234567890123456789012345",
         "snapshot name"},
        {"at 1 wiggle", "unknown event"},
    };
    for (const auto& c : cases) {
        // The bad line is the third: the message must point at it, not at its neighbours.
        const std::string text =
            "at 0 snap start\n# fine so far\n" + std::string(c.line) + "\nat 2 snap ok\n";
        auto parsed = parse_scenario(text, "dir/t.scn");
        // The pointer is null when the line was accepted, and it points into parsed, which must
        // outlive it. The fatal assertion below ends the whole test at the first line wrongly
        // accepted, so later rows are then not tried.
        const auto* e = std::get_if<ScenarioError>(&parsed);
        ASSERT_NE(e, nullptr) << c.line;
        // rfind with position 0 can match only at the start, so this is a prefix test: the path as
        // given, directory included, then the line number.
        EXPECT_EQ(e->message.rfind("dir/t.scn:3: ", 0), 0U) << e->message;
        EXPECT_NE(e->message.find(c.says), std::string::npos) << c.line << " -> " << e->message;
    }
}

TEST(ScenarioParse, RepeatsThatWouldCollideAreRefused) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"at 1 snap rest\nat 2 snap rest\n", "t.scn:2: the snapshot name 'rest' is used twice"},
        // One file on a case-insensitive file system.
        {"at 1 snap Rest\nat 2 snap rEST\n", "t.scn:2: the snapshot name 'rEST' is used twice"},
        {"end 1\nend 2\n", "t.scn:2: end is given twice"},
        {"clock 01:00:00\nclock 02:00:00\n", "t.scn:2: clock is given twice"},
    };
    for (const auto& c : cases) {
        auto parsed = parse_scenario(c.text, "t.scn");
        const auto* e = std::get_if<ScenarioError>(&parsed);
        ASSERT_NE(e, nullptr) << c.text;
        // The whole message is compared here, not a fragment. The second use is the one reported,
        // in its own spelling: 'rEST', not the earlier 'Rest'.
        EXPECT_EQ(e->message, c.says);
    }
}

TEST(ScenarioParse, TheLargestEndIsAcceptedAndNamedInTheRefusal) {
    // The largest end is one microsecond short of a thousand million seconds. An end of 0 is valid
    // too, and an event at 0 still fits in that run.
    EXPECT_EQ(parse_ok("end 999999999.999999\n").end_us, 999'999'999'999'999);
    EXPECT_EQ(parse_ok("end 0\nat 0 snap a\n").end_us, 0);
    // The first value is one past the limit, and 1e9 fails by its form rather than its size. Both
    // get the same message, which quotes the text as written.
    for (const char* bad : {"1000000000", "9999999999.5", "1e9"}) {
        auto parsed = parse_scenario("end " + std::string(bad) + "\n", "t.scn");
        const auto* e = std::get_if<ScenarioError>(&parsed);
        ASSERT_NE(e, nullptr) << bad;
        EXPECT_EQ(e->message,
                  "t.scn:1: the end is seconds from 0 to 999999999.999999 with up "
                  "to six decimals, not '" +
                      std::string(bad) + "'");
    }
}

TEST(ScenarioParse, AnyEventAfterTheEndIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"at 5 snap a\nend 3\n",
         "t.scn:1: the event at 5 comes after the end of the run at 3 (line 2)"},
        {"end 3\nat 3 snap a\nat 3.000001 key Enter\n",
         "t.scn:3: the event at 3.000001 comes after the end of the run at 3 (line 1)"},
        {"end 1\nat 1.5 text \"ab\"\n", "t.scn:2: the event at 1.5 comes after the end"},
        {"end 1\nat 2 axis y silent\n", "t.scn:2: the event at 2 comes after the end"},
        {"end 1\nat 2 button a down\n", "t.scn:2: the event at 2 comes after the end"},
        // The first in file order, not in time order.
        {"end 1\nat 9 snap b\nat 2 snap a\n", "t.scn:2: the event at 9 comes after the end"},
    };
    // An end line may follow the events it limits, as in the first row, so an event can't be
    // judged until the end is known. The last row shows that the report goes by line: the event at
    // 9 is named although the one at 2 is earlier.
    for (const auto& c : cases) {
        auto parsed = parse_scenario(c.text, "t.scn");
        const auto* e = std::get_if<ScenarioError>(&parsed);
        ASSERT_NE(e, nullptr) << c.text;
        EXPECT_EQ(e->message.rfind(c.says, 0), 0U) << e->message;
    }
    // At the end itself an event still happens.
    EXPECT_EQ(parse_ok("end 3\nat 3 snap last\n").events.size(), 1U);
}

TEST(ScenarioParse, WithoutAnEndLineTheRunEndsASecondAfterTheLastEventAndNotBefore600) {
    const struct {
        const char* text;
        std::int64_t end_us;
    } cases[] = {
        {"", 600'000'000},
        {"at 5 snap a\n", 600'000'000},
        {"at 599.5 snap a\n", 600'500'000},
        // A killed session's recording, longer than the default end, in or out of order.
        {"at 3600.25 axis x 5\nat 12 key Enter\n", 3'601'250'000},
        {"at 999999999.999999 snap a\n", 1'000'000'000'999'999},
        // An end line is taken as it is.
        {"end 30\nat 5 snap a\n", 30'000'000},
    };
    // The default end is the later of 600 s and the last event's time plus 1 s: 5 gives 600, 599.5
    // gives 600.5. The last event is the latest in time, not in the file, and the result may pass
    // the largest end that an end line can state.
    for (const auto& c : cases) {
        EXPECT_EQ(parse_ok(c.text).end_us, c.end_us) << c.text;
    }
}

TEST(ScenarioParse, ALastLineWithoutItsNewlineIsDroppedAndNamed) {
    const struct {
        std::string text;
        std::size_t events;   // left once the cut line is gone
        std::string warning;  // empty: none
    } cases[] = {
        // A recording cut in its last line: never read as the shorter count.
        {"end 3\nat 1 axis x 186\nat 2 axis x 1", 1,
         "t.scn:3: warning: the last line has no newline, so the file was cut short: the line "
         "is dropped: 'at 2 axis x 1'"},
        {"at 1 axis x 18", 0,
         "t.scn:1: warning: the last line has no newline, so the file was "
         "cut short: the line is dropped: 'at 1 axis x 18'"},
        // Cut in the end line itself: the run then ends as if the session had been killed.
        {"at 1 axis x 186\nen", 1,
         "t.scn:2: warning: the last line has no newline, so the "
         "file was cut short: the line is dropped: 'en'"},
        // What would be refused whole is only dropped, its bytes shown escaped.
        {"at 1 snap a\nat 2 text \"a\x1b", 1,
         "t.scn:2: warning: the last line has no newline, so the file was cut short: the line "
         "is dropped: 'at 2 text \"a\\x1b'"},
        {"at 1 snap a\r\nat 2 snap b\r", 1,
         "t.scn:2: warning: the last line has no newline, so the file was cut short: the line "
         "is dropped: 'at 2 snap b\\x0d'"},
        // Whole files, with or without a byte-order mark, and empty ones.
        {"at 1 snap a\r\nat 2 snap b\r\n", 2, ""},
        {"at 1 snap a\n", 1, ""},
        {"\xEF\xBB\xBF", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        // The marker shows that a whole file leaves the caller's string alone: the parser doesn't
        // even clear it. A caller that reuses the string must reset it before each parse.
        std::string warning = "untouched";
        auto parsed = parse_scenario(c.text, "t.scn", &warning);
        const auto* s = std::get_if<Scenario>(&parsed);
        // gtest evaluates the streamed part only when the assertion fails. That matters here,
        // because std::get for the error would throw on a successful parse.
        ASSERT_NE(s, nullptr) << std::get<ScenarioError>(parsed).message;
        EXPECT_EQ(s->events.size(), c.events) << c.text;
        EXPECT_EQ(warning, c.warning.empty() ? "untouched" : c.warning) << c.text;
    }
    // A line that is refused stays refused even in front of a cut one.
    auto parsed = parse_scenario("at 1 wiggle\nat 2 snap", "t.scn");
    // Dropping the cut line doesn't excuse the complete lines before it. The call also leaves out
    // the warning argument, which is optional.
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(parsed));
    EXPECT_EQ(std::get<ScenarioError>(parsed).message.rfind("t.scn:1: unknown event", 0), 0U);
}

TEST(ScenarioParse, TheFileNameIsShownEscaped) {
    auto parsed = parse_scenario("at 1 wiggle\n", "dir/\x1b]0;x\x07.scn");
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(parsed));
    EXPECT_EQ(std::get<ScenarioError>(parsed).message.rfind("dir/\\x1b]0;x\\x07.scn:1: ", 0), 0U)
        << std::get<ScenarioError>(parsed).message;
    // A file that can't be opened has no line to blame, so its message goes from the escaped path
    // straight to the system's error text. The test needs no file of that name in the working
    // directory.
    const auto unread = read_scenario_file("missing-\x1b[2J.scn");
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(unread));
    EXPECT_EQ(std::get<ScenarioError>(unread).message,
              "missing-\\x1b[2J.scn: cannot read: No such file or directory");
}

TEST(ScenarioParse, ABadLineShowsItsControlCharactersAndMalformedBytesEscaped) {
    // Malformed bytes are escaped one by one, while well-formed UTF-8 stays as it is. Some
    // literals are split because a C++ hex escape takes every hex digit that follows: \x9b2 would
    // be read as one escape.
    const struct {
        std::string word;
        std::string shown;
    } cases[] = {
        {"\x1b]0;retitled\x07", "\\x1b]0;retitled\\x07"},  // sets a terminal's title
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},              // clears it
        {"a\x7f\x01\x0b\x0c", "a\\x7f\\x01\\x0b\\x0c"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b"
         "2J"},  // the one-character CSI of C1
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xe2\x82", "\\xe2\\x82"},                    // cut short
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
        {"caf\xc3\xa9\xe2\x82\xac\xf0\x9f\x95\xb9",
         "caf\xc3\xa9\xe2\x82\xac\xf0\x9f\x95\xb9"},  // kept
    };
    for (const auto& c : cases) {
        // Each word is tried as a directive and as a key name, since different refusals quote it.
        for (const std::string& line : {c.word, "at 1 key " + c.word}) {
            auto parsed = parse_scenario(line + "\n", "t.scn");
            const auto* e = std::get_if<ScenarioError>(&parsed);
            ASSERT_NE(e, nullptr) << c.shown;
            // The search includes both quotes, so the word must appear whole. This also shows that
            // vertical tab and form feed don't separate words, or the quoted part would stop
            // before them.
            EXPECT_NE(e->message.find("'" + c.shown + "'"), std::string::npos) << e->message;
        }
    }
}

TEST(ScenarioParse, AByteOrderMarkIsSkippedAtTheStartOnly) {
    const Scenario s = parse_ok(
        "\xEF\xBB\xBF"
        "end 3\nat 1 snap a\n");
    EXPECT_EQ(s.end_us, 3'000'000);
    ASSERT_EQ(s.events.size(), 1U);
    EXPECT_EQ(s.events[0].line, 2);
    EXPECT_EQ(parse_ok("\xEF\xBB\xBF").events.size(), 0U);

    auto parsed = parse_scenario(
        "end 3\n\xEF\xBB\xBF"
        "end 4\n",
        "t.scn");
    const auto* e = std::get_if<ScenarioError>(&parsed);
    ASSERT_NE(e, nullptr);
    // Past the start, the mark's bytes belong to the word they touch. The line is then refused as
    // an unknown directive, not as a second end.
    EXPECT_EQ(e->message.rfind("t.scn:2: unknown directive", 0), 0U) << e->message;
}

}  // namespace
}  // namespace axisprobe::harness
