// Two reports side by side: every figure and verdict of a report.json before and after (a
// pot cleaned, a spring changed), each judged better, worse or the same where the figure's
// way is known, and shown as changed or the same where it is not.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "compare/json_reader.h"

namespace axisprobe::compare {

// Which way a figure is better.
enum class Better {
    more,           // range, coverage, passes a second
    less,           // noise, gaps, bounces
    nearer_middle,  // a rest's centre: nearer the middle of the counts
    none,           // the session's length, its presses: no judgement
};

// How a figure's number is taken from its value.
enum class Measure {
    value,     // the number itself
    items,     // an array's length: how many gaps
    span_sum,  // an array of [first, last] pairs: how many counts they hold
};

// One figure the comparison knows. In path, "*" stands for one member's name (an axis, a
// button), and "{}" in label for that name in capitals: {"axes.*.rest.noise", "{} noise"}.
struct FigureRule {
    std::string_view path;
    std::string_view label;
    Better better = Better::none;
    Measure measure = Measure::value;
    double same_within = 0;  // a change no larger than this is the same
};

// The figures a report holds, in the order it shows them; a figure that a report gains gets
// its line here, and one that is not here is still shown, unjudged.
std::span<const FigureRule> figure_rules();

// The middle of an axis's counts, which a rest is better near.
inline constexpr double counts_middle = 127.5;

enum class Change { same, better, worse, changed, added, removed };
std::string_view change_name(Change c);  // "same", "better", ..., "new", "gone"

// A report read from its report.json.
struct Report {
    std::string name;  // as the user gave it
    Json json;
};

// The report in text, or why it is not one: "not JSON: byte 12: a ':' was expected",
// "not a report: it has no \"axes\"".
std::variant<Report, std::string> read_report(std::string name, std::string_view text);

struct FigureRow {
    std::string path;   // "axes.x.rest.noise"
    std::string label;  // "X noise"; the path for a figure the comparison does not know
    // The values as JSON; none where the report does not have the figure.
    std::optional<std::string> before;
    std::optional<std::string> after;
    Change change = Change::same;
};

struct VerdictSide {
    std::string level;  // "fault", "note", "fine"
    std::string text;
};

struct VerdictRow {
    std::string code;
    std::string axis;  // empty when the verdict is not about one
    std::string button;
    std::optional<VerdictSide> before;
    std::optional<VerdictSide> after;
    Change change = Change::same;
};

struct Comparison {
    std::string before_name;
    std::string after_name;
    std::vector<FigureRow> figures;
    std::vector<VerdictRow> verdicts;
    // How many lines of each change, figures and verdicts together, by Change.
    std::array<int, 6> counts{};
    int count(Change c) const { return counts[static_cast<std::size_t>(c)]; }
};

Comparison compare(const Report& before, const Report& after);

// "X noise" for a verdict row: the code with its axis or button.
std::string verdict_label(const VerdictRow& row);

}  // namespace axisprobe::compare
