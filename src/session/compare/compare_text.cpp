// compare.txt: a label column, then the values before and after and the change.
#include "compare/compare_text.h"

#include <algorithm>

#include "machine/escaped_text.h"
#include "report/report_text.h"

namespace axisprobe::compare {

namespace {

// Wide enough for the longest known label, "button A shortest ms", and two spaces.
constexpr std::size_t label_width = 23;

// Pads to label_width, but adds at least one space, so a longer label pushes its values to the
// right and does not run into them. "X noise" gets 16 spaces; a label of 30 characters gets one.
std::string column(std::string label) {
    label.resize(std::max(label.size() + 1, label_width), ' ');
    return label;
}

std::string level_shown(const std::optional<VerdictSide>& side) {
    return side ? side->level : std::string("-");
}

std::string report_line(const char* which, const std::string& name) {
    return column(which) + in_quotes(name) + "\n";
}

}  // namespace

// A missing value gives "-", while a null in the report is a value and shows as "null".
std::string value_shown(const std::optional<std::string>& v) {
    return v ? escaped(*v) : std::string("-");
}

// Adds up the same three changes as the picture does, so that both give equal counts.
std::string changes_counted(const Comparison& c) {
    const int changed =
        c.count(Change::changed) + c.count(Change::added) + c.count(Change::removed);
    return std::to_string(c.count(Change::better)) + " better, " +
           std::to_string(c.count(Change::worse)) + " worse, " +
           std::to_string(c.count(Change::same)) + " same, " + std::to_string(changed) + " changed";
}

std::string compare_text(const Comparison& c) {
    std::string out = "AXISPROBE reports compared\n\n";
    out += report_line("before", c.before_name);
    out += report_line("after", c.after_name);
    out += column("in all") + changes_counted(c) + "\n\n";
    for (const FigureRow& row : c.figures) {
        out += column(escaped(row.label)) + value_shown(row.before) + " -> " +
               value_shown(row.after) + ": " + std::string(change_name(row.change)) + "\n";
    }
    // The heading is left out when neither report has a verdict.
    if (!c.verdicts.empty()) {
        out += "\nverdicts\n";
    }
    for (const VerdictRow& row : c.verdicts) {
        out += column(escaped(verdict_label(row))) + level_shown(row.before) + " -> " +
               level_shown(row.after) + ": " + std::string(change_name(row.change)) + "\n";
        // The texts start under the values, below the label column.
        const std::string indent(label_width, ' ');
        if (row.before) {
            out += report::wrapped(indent + "before: ", escaped(row.before->text),
                                   report::text_line_max);
        }
        // The later text is printed only if there is no earlier one or it differs, so a verdict
        // whose level alone changed gives its text once.
        if (row.after && (!row.before || row.after->text != row.before->text)) {
            out += report::wrapped(indent + "after: ", escaped(row.after->text),
                                   report::text_line_max);
        }
    }
    return out;
}

}  // namespace axisprobe::compare
