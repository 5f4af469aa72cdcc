// report.txt: the verdicts under a label column.
#include "report/report_text.h"

#include <algorithm>

#include "report/dead_zone.h"

namespace axisprobe::report {

namespace {

// Wide enough for the longest label, "circularity", and two spaces.
constexpr std::size_t label_width = 13;

}  // namespace

// Always gives an entry, so the report has this line even with too little data. Only when both the
// inner and the outer percentage are known does it rank as fine; with either one unset it is a
// note that says how to get them.
Verdict dead_zone_verdict(const Figures& f) {
    const DeadZones d = dead_zones(f);
    const bool known = d.inner_percent && d.outer_percent;
    Verdict v;
    v.section = Section::stick;
    v.code = "dead_zones";
    v.label = "dead zones";
    v.figures = dead_zone_line(d);
    v.meaning = known ? "the radial dead zones to set in a game"
                      : "rest the stick, then move it round its edge, to know them";
    v.level = known ? Level::fine : Level::note;
    return v;
}

// Breaks greedily at spaces. Runs of spaces count as one, and empty words still give first on a
// line of its own.
std::string wrapped(const std::string& first, const std::string& words, int width) {
    const std::string indent(first.size(), ' ');
    std::string out;
    std::string line = first;
    bool line_has_word = false;
    std::size_t at = 0;
    while (at < words.size()) {
        const std::size_t end = std::min(words.find(' ', at), words.size());
        const std::string word = words.substr(at, end - at);
        at = end + 1;
        if (word.empty()) {
            continue;
        }
        // The 1 is the joining space: at width 10, "ab  one" (7) cannot take "two", since 7 + 1 +
        // 3 = 11.
        if (line_has_word && line.size() + 1 + word.size() > static_cast<std::size_t>(width)) {
            out += line + "\n";
            line = indent;
            line_has_word = false;
        }
        line += line_has_word ? " " + word : word;
        line_has_word = true;
    }
    out += line + "\n";
    return out;
}

std::string verdict_entry(const Verdict& v, int width) {
    std::string label = v.label;
    // At least one space always follows the label: "circularity" (11) is padded to 13, a label of
    // 13 to 14.
    label.resize(std::max(label.size() + 1, label_width), ' ');
    return wrapped(label, verdict_words(v), width);
}

std::string report_text(const Figures& f) {
    std::string out = "AXISPROBE session report\n";
    bool first = true;
    Section section = Section::session;
    for (const Verdict& v : verdicts(f)) {
        // The first flag puts a blank line under the title even when the first verdict's section
        // equals the starting value of section.
        if (first || v.section != section) {
            out += "\n";
        }
        first = false;
        section = v.section;
        out += verdict_entry(v, text_line_max);
    }
    out += "\n" + verdict_entry(dead_zone_verdict(f), text_line_max);
    return out;
}

}  // namespace axisprobe::report
