// compare.json written by hand, its strings escaped: the names and texts come from files.
#include "compare/compare_json.h"

namespace axisprobe::compare {

namespace {

// Builds the whole document by appending text in a fixed order: names, counts, figures, verdicts.
// A figure's values are already JSON and go in raw, since quoting them would turn numbers into
// strings; names, labels and verdict texts go through json_string. A value that a report lacks and
// one that is null there both come out as null, and the row's change tells them apart.
std::string raw_or_null(const std::optional<std::string>& v) {
    return v ? *v : std::string("null");
}

// An empty axis or button means the verdict has none, so it becomes null and not "".
std::string string_or_null(const std::string& s) {
    return s.empty() ? std::string("null") : json_string(s);
}

std::string side_json(const std::optional<VerdictSide>& side) {
    if (!side) {
        return "null";
    }
    return "{\"level\": " + json_string(side->level) + ", \"text\": " + json_string(side->text) +
           "}";
}

std::string change_json(Change c) { return json_string(change_name(c)); }

}  // namespace

std::string compare_json(const Comparison& c) {
    std::string out = "{\n";
    out += "  \"before\": " + json_string(c.before_name) + ",\n";
    out += "  \"after\": " + json_string(c.after_name) + ",\n";
    // The words of change_name serve as member names here, so rewording one renames a member of
    // the file.
    for (const Change ch : {Change::better, Change::worse, Change::same, Change::changed,
                            Change::added, Change::removed}) {
        out += "  " + change_json(ch) + ": " + std::to_string(c.count(ch)) + ",\n";
    }
    out += "  \"figures\": [";
    for (std::size_t i = 0; i < c.figures.size(); ++i) {
        const FigureRow& row = c.figures[i];
        out += i == 0 ? "\n" : ",\n";
        out +=
            "    {\"figure\": " + json_string(row.path) + ", \"label\": " + json_string(row.label) +
            ", \"before\": " + raw_or_null(row.before) + ", \"after\": " + raw_or_null(row.after) +
            ", \"change\": " + change_json(row.change) + "}";
    }
    // An empty list closes on its own line as []; otherwise the last row still needs its newline.
    out += c.figures.empty() ? "],\n" : "\n  ],\n";
    out += "  \"verdicts\": [";
    for (std::size_t i = 0; i < c.verdicts.size(); ++i) {
        const VerdictRow& row = c.verdicts[i];
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"code\": " + json_string(row.code) +
               ", \"axis\": " + string_or_null(row.axis) +
               ", \"button\": " + string_or_null(row.button) +
               ", \"before\": " + side_json(row.before) + ", \"after\": " + side_json(row.after) +
               ", \"change\": " + change_json(row.change) + "}";
    }
    out += c.verdicts.empty() ? "]\n" : "\n  ]\n";
    out += "}\n";
    return out;
}

}  // namespace axisprobe::compare
