// The comparison from report.json texts: the JSON reader's accepted and refused texts, the
// table's judgements (known figures by their way, unknown ones unjudged, nulls and missing
// figures), verdicts matched by code and axis, and the refusal of what is not a report.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "compare/compare_json.h"
#include "compare/compare_text.h"
#include "compare/comparison.h"
#include "compare/json_reader.h"

namespace axisprobe::compare {
namespace {

// Each text gets a reader of its own. A good text is checked only for being read, and a refused
// one must also give the exact reason. The 200 open brackets are never closed either, so the depth
// limit has to trip before the reader runs out of text, or the reason would be another one.
TEST(JsonReader, ReadsValuesAndSaysWhereATextIsNotOne) {
    const struct {
        std::string text;
        bool good;
        std::string why;  // of a refusal
    } cases[] = {
        {R"({"a": [1, -2.5, 3e2, true, null], "b": {"c": "x\"\\\/\u00e9\ud83d\ude00"}})", true, ""},
        {"  [ ]  ", true, ""},
        {R"({"a": 1,})", false, "a string was expected"},
        {R"({"a" 1})", false, "a ':' was expected"},
        {"[01]", false, "a number with a leading zero"},
        {"[1.]", false, "a number's decimals are missing"},
        {"\"ab", false, "a string is not closed"},
        {"\"a\tb\"", false, "a control byte inside a string"},
        {R"("\x")", false, "an unknown escape in a string"},
        {R"("\ud800")", false, "a lone surrogate in a \\u escape"},
        {"{} {}", false, "more follows the value"},
        {"", false, "a value was expected"},
        {std::string(200, '['), false, "nested too deep"},
    };
    for (const auto& c : cases) {
        JsonReader reader(c.text);
        const auto j = reader.read();
        EXPECT_EQ(j.has_value(), c.good) << c.text;
        if (!c.good) {
            // The reason is compared without its place in the text; the last test below covers the
            // byte number.
            EXPECT_EQ(reader.error().why, c.why) << c.text;
        }
    }
    const Json j =
        *JsonReader(R"({"b": {"c": "x\"\\\/\u00e9\ud83d\ude00"}, "a": 1, "a": 2})").read();
    EXPECT_EQ(j["b"]["c"].text, "x\"\\/\xc3\xa9\xf0\x9f\x98\x80");
    // A key given twice is no refusal: the value is still read, the flag is set and the later
    // value, 2, is the one kept.
    EXPECT_TRUE(j.duplicate_key);
    EXPECT_EQ(j["a"].text, "2");
    // Looking up an absent key gives a value that can be looked into again, so a path may be
    // followed without testing each step.
    EXPECT_TRUE(j["nothing"]["deeper"].missing());
    // Written back in the file's order, its string escaped again.
    EXPECT_EQ(json_text(j), R"({"b": {"c": "x\"\\/)"
                            "\xc3\xa9\xf0\x9f\x98\x80"
                            R"("}, "a": 2})");
}

// A report of today's shape with some of its figures given.
std::string report(const std::string& x_rest, const std::string& gaps, int bounces,
                   const std::string& extra = "") {
    // The arguments are pasted in as raw JSON. A rest of "null" is therefore a JSON null, gaps
    // must be a whole list, and extra has to begin with its own comma because it lands just before
    // the closing brace.
    return R"({"duration_s": 30.00, "passes": 1000, "passes_per_second": 600.00,
  "axes": {"x": {"min": 0, "max": 255, "range": 255, "gaps": )" +
           gaps + R"(, "rest": )" + x_rest + R"(},
           "y": {"min": 3, "max": 250, "range": 247, "gaps": [], "rest": null}},
  "coverage_percent": 90.00, "circularity": {"error_percent": 4.00, "sectors": 36},
  "buttons": {"a": {"presses": 5, "bounces": )" +
           std::to_string(bounces) + R"(, "shortest_ms": 80.00}})" + extra + "}";
}

// For texts that must be accepted. The refusal's words are fetched only when the check fails, so
// the std::get for a string does not throw on a good report. After a failure an empty Report lets
// the test run on.
Report read(const std::string& name, const std::string& text) {
    auto r = read_report(name, text);
    EXPECT_TRUE(std::holds_alternative<Report>(r)) << std::get<std::string>(r) << "\n" << text;
    return std::holds_alternative<Report>(r) ? std::get<Report>(r) : Report{};
}

// Finds a line by its printed label, and gives nothing if the table has no such line.
std::optional<FigureRow> row(const Comparison& c, const std::string& label) {
    for (const FigureRow& r : c.figures) {
        if (r.label == label) {
            return r;
        }
    }
    return std::nullopt;
}

TEST(Comparison, EachFigureIsJudgedByItsWayAndTheUnknownAreNot) {
    // The worn gaps count both their ends: 118 to 124 is 7 counts and 181 to 186 is 6, which makes
    // the 13 never read below; the clean 181 to 182 makes 2.
    const std::string worn_rest = R"({"centre": 131.00, "noise": 4, "drift": 3.00, "periods": 3})";
    const Report worn = read("worn", report(worn_rest, "[[118, 124], [181, 186]]", 3,
                                            R"(, "wiper_ohms": 12, "mood": "grim")"));
    const Report clean = read(
        "clean", report(R"({"centre": 128.00, "noise": 1, "drift": 3.30, "periods": 4})",
                        "[[181, 182]]", 0, R"(, "wiper_ohms": 9, "mood": "grim", "fresh": 1)"));
    const Comparison c = compare(worn, clean);
    const struct {
        std::string label;
        // An empty optional means the report has no such figure, while the text "null" means it
        // has one whose value is null.
        std::optional<std::string> before, after;
        Change change;
    } cases[] = {
        {"X gaps", "2", "1", Change::better},
        {"X never read", "13", "2", Change::better},
        {"X rest", "131.00", "128.00", Change::better},  // nearer the middle
        {"X noise", "4", "1", Change::better},
        {"X drift", "3.00", "3.30", Change::same},  // within half a count
        {"X rests", "3", "4", Change::changed},     // no way is better
        {"X range", "255", "255", Change::same},
        {"button A bounces", "3", "0", Change::better},
        {"axes.y.rest", "null", "null", Change::same},  // no rest on either: one line
        {"wiper_ohms", "12", "9", Change::changed},     // unknown: unjudged
        {"mood", "\"grim\"", "\"grim\"", Change::same},
        {"fresh", std::nullopt, "1", Change::added},
    };
    for (const auto& want : cases) {
        const auto got = row(c, want.label);
        // This stops the test on a missing line, since the checks after it look inside the row.
        ASSERT_TRUE(got) << want.label;
        EXPECT_EQ(got->before, want.before) << want.label;
        EXPECT_EQ(got->after, want.after) << want.label;
        EXPECT_EQ(got->change, want.change) << want.label;
    }
    // Back the other way, the judged lines turn round and the unjudged stay.
    const Comparison back = compare(clean, worn);
    EXPECT_EQ(row(back, "X noise")->change, Change::worse);
    EXPECT_EQ(row(back, "X rest")->change, Change::worse);
    EXPECT_EQ(row(back, "wiper_ohms")->change, Change::changed);
    // The figure stands only in the clean report, so it is added one way and removed the other.
    EXPECT_EQ(row(back, "fresh")->change, Change::removed);
    // These two counts take in the lines the table above leaves out, so no unlisted figure may be
    // judged against the trend.
    EXPECT_EQ(c.count(Change::worse), 0);
    EXPECT_EQ(back.count(Change::better), 0);
    // A rest found only after: each of its figures from none, unjudged.
    const Comparison found = compare(read("a", report("null", "[]", 0)), clean);
    // With a rest on one side only, the null is spread over that rest's own lines, unlike the
    // single axes.y.rest line when both sides have none.
    EXPECT_EQ(row(found, "X noise")->before, "null");
    EXPECT_EQ(row(found, "X noise")->change, Change::changed);
}

TEST(Comparison, AReportAgainstItselfIsTheSameThroughout) {
    const std::string text = report(
        R"({"centre": 131.00, "noise": 4, "drift": 3.00, "periods": 3})", "[[118, 124]]", 3,
        R"(, "verdicts": [{"level": "fault", "code": "gap_worn", "axis": "x", "button": null, "text": "counts 118 to 124"}])");
    const Comparison c = compare(read("a", text), read("b", text));
    EXPECT_EQ(c.count(Change::same), static_cast<int>(c.figures.size() + c.verdicts.size()));
    EXPECT_EQ(c.verdicts.size(), 1u);
    // The 25 is 24 figure lines and the one verdict. A figure added to or taken from report()
    // moves this number.
    EXPECT_NE(compare_text(c).find("0 better, 0 worse, 25 same, 0 changed"), std::string::npos)
        << compare_text(c);
}

TEST(Comparison, VerdictsAreMatchedByCodeAxisAndButton) {
    // The figures are the same in each of these reports, so every better or worse counted in this
    // test comes from the verdicts.
    const auto with = [](const std::string& verdicts) {
        return report("null", "[]", 0, R"(, "verdicts": [)" + verdicts + "]");
    };
    // An empty axis is written as a JSON null. The text is pasted in unescaped, so a quote inside
    // it must come already escaped.
    const auto v = [](const std::string& level, const std::string& code, const std::string& axis,
                      const std::string& text) {
        return R"({"level": ")" + level + R"(", "code": ")" + code + R"(", "axis": )" +
               (axis.empty() ? std::string("null") : "\"" + axis + "\"") + R"(, "text": ")" + text +
               R"("})";
    };
    const Report before = read("before", with(v("fault", "gap_worn", "x", "counts 118 to 124") +
                                              "," + v("fault", "gap_worn", "y", "counts 9 to 12") +
                                              "," + v("note", "off_centre", "x", "set the nulls") +
                                              "," + v("fine", "round", "", "a round gate")));
    const Report after = read("after", with(v("fine", "gap_worn", "x", "none") + "," +
                                            v("fault", "gap_worn", "y", "counts 9 to 13") + "," +
                                            v("fault", "spikes", "x", "12 spikes") + "," +
                                            v("fine", "round", "", "a round gate")));
    const Comparison c = compare(before, after);
    // The order matters, as the lines are compared by position: first the verdicts of the after
    // report in their own order, then those found only before, here off_centre.
    const struct {
        std::string label;
        Change change;
    } cases[] = {
        {"X gap_worn", Change::better},   // fault to fine
        {"Y gap_worn", Change::changed},  // still a fault, other words
        {"X spikes", Change::worse},      // a new fault
        {"round", Change::same},         {"X off_centre", Change::better},  // a note gone
    };
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(c.verdicts.size(), std::size(cases));
    for (std::size_t i = 0; i < c.verdicts.size(); ++i) {
        // The label is the axis in capitals and the code, or the code alone where there is no
        // axis, as for round.
        EXPECT_EQ(verdict_label(c.verdicts[i]), cases[i].label);
        EXPECT_EQ(c.verdicts[i].change, cases[i].change) << cases[i].label;
    }
    // compare.json is one value that holds them, the texts escaped.
    const Report quoted = read("q\"uote", with(v("fault", "bounce", "", R"(say \"hi\")")));
    const std::string json = compare_json(compare(quoted, after));
    const auto j = JsonReader(json).read();
    ASSERT_TRUE(j) << json;
    EXPECT_EQ((*j)["before"].text, "q\"uote");
    // The bounce verdict is only in the before report, so it comes last.
    EXPECT_EQ((*j)["verdicts"].items.back()["before"]["text"].text, "say \"hi\"");
    // The two are the faults found only after, Y gap_worn and X spikes. The fine verdicts that are
    // new there do not count as worse.
    EXPECT_EQ((*j)["worse"].text, "2");  // the spikes and the round line's loss is not news
}

TEST(Comparison, WhatIsNotAReportIsRefusedWithWhy) {
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"[1, 2]", "not a report: it is not a JSON object"},
        {R"({"axes": {}})", "not a report: it has no \"duration_s\""},
        {R"({"duration_s": 1})", "not a report: it has no \"axes\""},
        {R"({"duration_s": 1, "axes": {}, "verdicts": 3})",
         "not a report: its \"verdicts\" is not a list"},
        {"{\"duration_s\": 1,\n \"axes\" {}}", "not JSON: byte 27: a ':' was expected"},
    };
    // Here the whole message is compared. In the last text the byte number counts from 1 and
    // points at the brace found in place of the colon: 17 characters up to the comma, the line
    // break, a blank, six for "axes", a blank, and then the brace as the 27th.
    for (const auto& c : cases) {
        const auto r = read_report("r", c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.text;
        EXPECT_EQ(std::get<std::string>(r), c.why);
    }
}

}  // namespace
}  // namespace axisprobe::compare
