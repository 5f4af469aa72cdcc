// The replay tool's command line, read without running anything: the forms it accepts,
// --help and --version, and every refusal with its message and the usage after it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "replay/arguments.h"

namespace axisprobe::replay {
namespace {

// The refusal test compares the whole of standard error with its message plus this text, so a
// changed line, space or newline in the tool's usage must be changed here too. The first line is
// written out again in the help test, which expects it at the start of standard output.
constexpr std::string_view usage_lines =
    "usage: axisprobe-replay SCENARIO --out DIR [--report] [--devices] [--max-seconds N]\n"
    "       axisprobe-replay --compare BEFORE AFTER --out DIR\n"
    "Try 'axisprobe-replay --help' for more.\n";

// Plays the part of argv without the program's name. The views point into the caller's words: the
// tables' rows outlive their results, but the temporary list given for --version is gone before
// its result is read, so a result must hold its own copy of any text it keeps.
std::variant<Arguments, Outcome> read(const std::vector<std::string>& words) {
    // No words give an empty list, which is how the refusal "no scenario given" is reached with
    // nothing typed.
    const std::vector<std::string_view> views(words.begin(), words.end());
    return read_arguments(views);
}

// Options may stand before or after the scenario, and a value may follow its option as the next
// word or after '='. The word after --out is its value whatever it looks like: in "--out --report
// a.scn" the folder is "--report" and no report is asked for. After "--" even "--help" is a
// scenario's name.
TEST(ReplayArguments, TheFormsThatAreAccepted) {
    const struct {
        std::vector<std::string> words;
        std::string scenario;
        std::string out;
        // Microseconds, from seconds on the command line: 2 gives 2,000,000, 0.25 gives 250,000
        // and 0.000001, the smallest step six decimals allow, gives 1. It is nullopt when the
        // option is not given.
        std::optional<std::int64_t> max_real_us;
        // The defaults here and below let a row stop early: it then expects no report and nothing
        // to compare.
        bool report = false;
        // The two names in the order given, BEFORE then AFTER, taken as they stand even when one
        // starts with '-'. The scenario is expected empty in these rows.
        std::vector<std::string> compare = {};
    } cases[] = {
        {{"a.scn", "--out", "o"}, "a.scn", "o", std::nullopt},
        {{"--out=o", "a.scn"}, "a.scn", "o", std::nullopt},
        {{"--out", "-o", "a.scn"}, "a.scn", "-o", std::nullopt},  // a value is never an option
        {{"--out", "o", "--", "-odd.scn"}, "-odd.scn", "o", std::nullopt},
        {{"--out", "o", "--", "--help"}, "--help", "o", std::nullopt},
        {{"-", "--out", "o"}, "-", "o", std::nullopt},
        {{"a.scn", "--out", "o", "--max-seconds", "2"}, "a.scn", "o", 2'000'000},
        {{"--max-seconds=0.25", "a.scn", "--out=o"}, "a.scn", "o", 250'000},
        {{"a.scn", "--out", "o", "--max-seconds", "0.000001"}, "a.scn", "o", 1},
        {{"a.scn", "--out", "o", "--report"}, "a.scn", "o", std::nullopt, true},
        {{"--report", "--out", "o", "a.scn"}, "a.scn", "o", std::nullopt, true},
        {{"--out", "--report", "a.scn"}, "a.scn", "--report", std::nullopt, false},
        {{"--out", "o", "--", "--report"}, "--report", "o", std::nullopt, false},
        {{"--compare", "a.json", "b.scn", "--out", "o"},
         "",
         "o",
         std::nullopt,
         false,
         {"a.json", "b.scn"}},
        {{"--out=o", "--compare", "-a", "./--b"}, "", "o", std::nullopt, false, {"-a", "./--b"}},
    };
    for (const auto& c : cases) {
        const auto result = read(c.words);
        // A null pointer means the variant holds an Outcome instead, so the failure message can
        // take its standard_error without std::get throwing.
        const auto* args = std::get_if<Arguments>(&result);
        ASSERT_NE(args, nullptr) << c.words.front() << ": "
                                 << std::get<Outcome>(result).standard_error;
        EXPECT_EQ(args->scenario, c.scenario);
        EXPECT_EQ(args->out, c.out);
        EXPECT_EQ(args->max_real_us, c.max_real_us);
        EXPECT_EQ(args->report, c.report);
        EXPECT_EQ(args->compare, c.compare);
    }
}

// Help wins over the rest of the line: it is given with status 0 beside a complete run's words and
// even with an unknown option after it.
TEST(ReplayArguments, HelpAndVersionAreOutcomesForStandardOutput) {
    // The loop takes its element type from the first list, which is why that one alone spells it
    // out.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"},
                                                  {"-h"},
                                                  {"a.scn", "--out", "x", "--help"},
                                                  {"--help", "--bogus"}}) {
        const auto result = read(words);
        const auto* outcome = std::get_if<Outcome>(&result);
        ASSERT_NE(outcome, nullptr);
        EXPECT_EQ(outcome->status, 0);
        // With a start position of 0, rfind can match only at the beginning, so this asks whether
        // the text starts with the usage line.
        EXPECT_EQ(
            outcome->standard_output.rfind(
                "usage: axisprobe-replay SCENARIO --out DIR [--report] [--devices] [--max-seconds N]\n",
                0),
            0U);
        // Phrases the help must contain, not its full wording. Each has to stand unbroken there,
        // since one wrapped over two lines would not be found.
        for (const char* said :
             {"--out=DIR", "--max-seconds N", "Exit status: 0", "without its newline",
              "a second after the last event", "terminal", ".axisprobe-replay", "--report",
              "report.json", "report.txt", "report.png", "--compare", "compare.json", "compare.txt",
              "compare.png"}) {
            EXPECT_NE(outcome->standard_output.find(said), std::string::npos) << said;
        }
        EXPECT_EQ(outcome->standard_error, "");
    }
    const auto version = read({"--version"});
    ASSERT_TRUE(std::holds_alternative<Outcome>(version));
    EXPECT_EQ(std::get<Outcome>(version).standard_output,
              "axisprobe-replay " AXISPROBE_VERSION "\n");
}

// A wrong word is reported before a missing one: "a.scn --output=o" is refused for the unknown
// option, though no folder was given either. Words quoted in a message have control bytes and
// bytes such as 0xff shown as \xHH, so the byte 0x1b is expected as the four characters \x1b.
TEST(ReplayArguments, RefusalsSayWhatIsWrongWithTheWordsEscaped) {
    const struct {
        std::vector<std::string> words;
        // Only the middle of the message; the program's name before it and the usage after it are
        // added in the loop.
        std::string says;
    } cases[] = {
        {{}, "no scenario given"},
        {{"--out", "o"}, "no scenario given"},
        {{"a.scn"}, "no output folder given (--out DIR)"},
        {{"a.scn", "--out"}, "--out needs the output folder after it"},
        {{"a.scn", "--out", ""}, "the output folder's name is empty"},
        {{"a.scn", "--out="}, "the output folder's name is empty"},
        {{"a.scn", "--out", "o", "--out=o"}, "--out is given twice"},
        {{"a.scn", "b.scn", "--out", "o"},
         "one scenario at a time: 'a.scn' and 'b.scn' were given"},
        {{"", "--out", "o"}, "the scenario's name is empty"},
        {{"a.scn", "--verbose", "--out", "o"}, "unknown option '--verbose'"},
        {{"a.scn", "-o", "o"}, "unknown option '-o'"},
        {{"a.scn", "--output=o"}, "unknown option '--output=o'"},
        {{"a.scn", "--out=o", "--max-seconds"}, "--max-seconds needs a number of seconds after it"},
        {{"a.scn", "--out=o", "--max-seconds", "0"},
         "--max-seconds takes seconds above 0 with up to six decimals, not '0'"},
        {{"a.scn", "--out=o", "--max-seconds=-1"},
         "--max-seconds takes seconds above 0 with up to six decimals, not '-1'"},
        {{"a.scn", "--out=o", "--max-seconds", "1e3"},
         "--max-seconds takes seconds above 0 with up to six decimals, not '1e3'"},
        {{"a.scn", "--out=o", "--max-seconds", "1", "--max-seconds=2"},
         "--max-seconds is given twice"},
        {{"a.scn", "--out=o", "--report", "--report"}, "--report is given twice"},
        {{"a.scn", "--out=o", "--report=yes"}, "unknown option '--report=yes'"},
        {{"--compare", "a.json", "--out", "o"},
         "--compare needs two reports after it, BEFORE and AFTER"},
        {{"--out", "o", "--compare", "a", "b", "--compare", "c", "d"}, "--compare is given twice"},
        {{"--compare", "", "b", "--out", "o"}, "a report's name is empty"},
        {{"--compare", "a", "b"}, "no output folder given (--out DIR)"},
        {{"s.scn", "--compare", "a", "b", "--out", "o"},
         "--compare takes no scenario, but 's.scn' was given"},
        {{"--compare", "a", "b", "--out", "o", "--report"},
         "--report is for a scenario's run, not --compare"},
        {{"--compare", "a", "b", "--out", "o", "--max-seconds", "1"},
         "--max-seconds is for a scenario's run, not --compare"},
        // Names that would drive the terminal reach it as \xHH.
        {{"a.scn", "--\x1b]0;owned\x07"}, "unknown option '--\\x1b]0;owned\\x07'"},
        {{"a\x1b[2J.scn", "b\xff.scn", "--out", "o"},
         "one scenario at a time: 'a\\x1b[2J.scn' and 'b\\xff.scn' were given"},
        {{"a.scn", "--out=o", "--max-seconds",
          "\x9b"
          "2J"},
         "--max-seconds takes seconds above 0 with up to six decimals, not '\\x9b2J'"},
    };
    for (const auto& c : cases) {
        const auto result = read(c.words);
        const auto* outcome = std::get_if<Outcome>(&result);
        // A failing row is named by its message, as the first row has no words and others hold raw
        // control bytes.
        ASSERT_NE(outcome, nullptr) << c.says;
        EXPECT_EQ(outcome->status, status_refused) << c.says;
        // Equality, not a search, so that a second message or stray output fails as well.
        EXPECT_EQ(outcome->standard_error,
                  "axisprobe-replay: " + c.says + "\n" + std::string(usage_lines));
        EXPECT_EQ(outcome->standard_output, "");
    }
}

}  // namespace
}  // namespace axisprobe::replay
