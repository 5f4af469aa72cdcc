// The comparison: both reports' trees walked together, each value matched to the table of
// known figures, and the verdicts matched by code, axis and button.
#include "compare/comparison.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

#include "report/verdicts.h"

namespace axisprobe::compare {

namespace {

// In the order report.json gives them. A figure the report gains is one more line.
constexpr std::array rules = {
    FigureRule{"duration_s", "session s", Better::none},
    FigureRule{"passes", "passes", Better::none},
    FigureRule{"monitor_s", "monitor s", Better::none},
    FigureRule{"passes_per_second", "passes a second", Better::more, Measure::value, 1.0},
    FigureRule{"axes.*.min", "{} lowest", Better::less},
    FigureRule{"axes.*.max", "{} highest", Better::more},
    FigureRule{"axes.*.range", "{} range", Better::more},
    FigureRule{"axes.*.gaps", "{} gaps", Better::less, Measure::items},
    FigureRule{"axes.*.gaps", "{} never read", Better::less, Measure::span_sum},
    FigureRule{"axes.*.last_count_s", "{} last read s", Better::none},
    FigureRule{"axes.*.jitter.count", "{} jitter", Better::less},
    FigureRule{"axes.*.jitter.largest", "{} largest jitter", Better::less},
    FigureRule{"axes.*.rest.centre", "{} rest", Better::nearer_middle, Measure::value, 0.5},
    FigureRule{"axes.*.rest.noise", "{} noise", Better::less},
    FigureRule{"axes.*.rest.drift", "{} drift", Better::less, Measure::value, 0.5},
    FigureRule{"axes.*.rest.periods", "{} rests", Better::none},
    FigureRule{"axes.*.rest.seconds", "{} rest s", Better::none},
    FigureRule{"axes.*.spikes.count", "{} spikes", Better::less},
    FigureRule{"axes.*.spikes.largest", "{} largest spike", Better::less},
    FigureRule{"axes.*.creep.counts", "{} creep", Better::less, Measure::value, 0.5},
    FigureRule{"axes.*.rest_places", "{} rest places", Better::less, Measure::items},
    FigureRule{"coverage_percent", "coverage %", Better::more, Measure::value, 1.0},
    FigureRule{"coverage_edge_percent", "edge covered %", Better::more, Measure::value, 1.0},
    FigureRule{"coverage_axes_percent", "axes covered %", Better::more, Measure::value, 1.0},
    FigureRule{"circularity.error_percent", "out of round %", Better::less, Measure::value, 0.5},
    FigureRule{"circularity.sectors", "sectors reached", Better::more},
    FigureRule{"deadzone_inner", "dead zone in", Better::less, Measure::value, 0.005},
    FigureRule{"deadzone_outer", "dead zone out", Better::more, Measure::value, 0.005},
    FigureRule{"buttons.*.presses", "button {} presses", Better::none},
    FigureRule{"buttons.*.bounces", "button {} bounces", Better::less},
    FigureRule{"buttons.*.shortest_ms", "button {} shortest ms", Better::none},
};

// The cast is needed because toupper is undefined for a negative value, which a byte above 127 is
// where char is signed.
std::string capitals(std::string_view s) {
    std::string out;
    for (const char c : s) {
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// One null that lives as long as the program, so that member can return its address and the walk
// can hold it.
const Json& null_json() {
    static const Json n;
    return n;
}

// The parts are views into path and last no longer than its characters. "axes.x.min" gives three
// parts, and an empty path gives one empty part.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t dot = path.find('.', from);
        out.push_back(path.substr(from, dot == std::string_view::npos ? dot : dot - from));
        if (dot == std::string_view::npos) {
            return out;
        }
        from = dot + 1;
    }
}

// The member a "*" stands for, in capitals, or nothing when the path is not the rule's.
std::optional<std::string> matches(const FigureRule& rule, std::string_view path) {
    const auto want = segments(rule.path);
    const auto have = segments(path);
    // A "*" stands for exactly one part, so paths of different length cannot match.
    if (want.size() != have.size()) {
        return std::nullopt;
    }
    std::string name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] == "*") {
            name = capitals(have[i]);
        } else if (want[i] != have[i]) {
            return std::nullopt;
        }
    }
    // Empty for a rule without a "*", which is still a match: the caller must test the optional
    // and not the name. "axes.*.min" against "axes.x.min" gives "X", "passes" against itself gives
    // "".
    return name;
}

std::string label_of(const FigureRule& rule, const std::string& name) {
    std::string label(rule.label);
    if (const std::size_t at = label.find("{}"); at != std::string::npos) {
        label.replace(at, 2, name);
    }
    return label;
}

// Whether a value can be taken as the rule measures it (a null always can: none).
bool fits(const FigureRule& rule, const Json& v) {
    if (v.is_null()) {
        return true;
    }
    switch (rule.measure) {
        case Measure::value: return v.is_number();
        case Measure::items: return v.kind == Json::Kind::array;
        case Measure::span_sum:
            // Each span must be a pair of numbers, as measured reads both items without checking;
            // an empty list passes and sums to 0.
            return v.kind == Json::Kind::array &&
                   std::all_of(v.items.begin(), v.items.end(), [](const Json& pair) {
                       return pair.items.size() == 2 && pair.items[0].is_number() &&
                              pair.items[1].is_number();
                   });
    }
    return false;
}

// Call it only with a value that fits the rule.
std::string measured(const FigureRule& rule, const Json& v) {
    if (v.is_null()) {
        return "null";
    }
    switch (rule.measure) {
        case Measure::value: return v.text;
        case Measure::items: return std::to_string(v.items.size());
        case Measure::span_sum: break;
    }
    double sum = 0;
    for (const Json& pair : v.items) {
        // Both ends of a span belong to it, hence the 1: [10,12] and [20,20] give 3 + 1 = 4.
        sum += pair.items[1].number() - pair.items[0].number() + 1;
    }
    // Rounded to a whole number so that the sum is written without decimals.
    return std::to_string(std::llround(sum));
}

// The order of the tests matters: a missing side is settled first, then equal texts, then numbers
// within the tolerance, and only what is left is judged better or worse.
Change judged(Better better, double same_within, const std::optional<std::string>& before,
              const std::optional<std::string>& after) {
    if (!before) {
        return Change::added;
    }
    if (!after) {
        return Change::removed;
    }
    if (*before == *after) {
        return Change::same;
    }
    // The values arrive as JSON text and are read back as numbers. A null or any other value that
    // is not a number can only be the same or changed: "null" to "3" is changed, with no better or
    // worse.
    const Json b = JsonReader(*before).read().value_or(Json{});
    const Json a = JsonReader(*after).read().value_or(Json{});
    if (!b.is_number() || !a.is_number()) {
        return Change::changed;
    }
    double was = b.number();
    double is = a.number();
    // The small extra absorbs binary rounding, so a difference of just the tolerance in decimals
    // still counts as the same.
    if (std::abs(is - was) <= same_within + 1e-9) {
        return Change::same;
    }
    // The value is replaced by its distance from the middle, and less distance is better: from 6
    // counts off to 2 off is better. This comes after the tolerance test, which is about the
    // values themselves.
    if (better == Better::nearer_middle) {
        was = std::abs(was - counts_middle);
        is = std::abs(is - counts_middle);
        better = Better::less;
    }
    // Two values at equal distance on either side of the middle have moved, yet neither is better.
    if (better == Better::none || is == was) {
        return Change::changed;
    }
    // Better when the value moved the way the rule wants. Noise from 2 to 0 has a rule that wants
    // less, and it did not rise: both comparisons are false, so they agree and the result is
    // better.
    return (better == Better::more) == (is > was) ? Change::better : Change::worse;
}

// A null pointer means the report lacks the value; a JSON null is there and is shown as "null".
std::optional<std::string> shown(const Json* v, const FigureRule* rule) {
    if (v == nullptr) {
        return std::nullopt;
    }
    return rule != nullptr ? measured(*rule, *v) : json_text(*v);
}

void leaf(const std::string& path, const Json* before, const Json* after,
          std::vector<FigureRow>& rows) {
    bool known = false;
    // The loop does not stop at the first match, since two rules may share a path: the gaps
    // [10,12] and [20,20] of axis x give a row "X gaps" with 2 and a row "X never read" with 4.
    for (const FigureRule& rule : rules) {
        const auto name = matches(rule, path);
        // Both sides must fit the rule, or the two would not be measured alike.
        if (!name || (before != nullptr && !fits(rule, *before)) ||
            (after != nullptr && !fits(rule, *after))) {
            continue;
        }
        known = true;
        FigureRow row{path, label_of(rule, *name), shown(before, &rule), shown(after, &rule)};
        row.change = judged(rule.better, rule.same_within, row.before, row.after);
        rows.push_back(std::move(row));
    }
    // A value that no rule takes is still reported, under its path and as plain JSON, and is never
    // called better or worse.
    if (!known) {
        FigureRow row{path, path, shown(before, nullptr), shown(after, nullptr)};
        row.change = judged(Better::none, 0, row.before, row.after);
        rows.push_back(std::move(row));
    }
}

// A member of a side: none where the side is absent, a null where the side is null (a
// figure the session did not have, such as a rest without a still period).
const Json* member(const Json* side, const std::string& name) {
    if (side == nullptr) {
        return nullptr;
    }
    if (side->is_null()) {
        return &null_json();
    }
    const auto it = side->members.find(name);
    return it == side->members.end() ? nullptr : &it->second;
}

bool object_or_null(const Json* v) {
    return v == nullptr || v->is_null() || v->kind == Json::Kind::object;
}

// Goes down as long as one side is an object and the other is an object, null or absent, and hands
// everything else to leaf. A rest that is null in one report is thus still compared member by
// member, each against a null.
void walk(const std::string& path, const Json* before, const Json* after,
          std::vector<FigureRow>& rows) {
    const bool objects = (before != nullptr && before->kind == Json::Kind::object) ||
                         (after != nullptr && after->kind == Json::Kind::object);
    // An object against a number or a list has no members to pair, so both go to leaf whole.
    if (!objects || !object_or_null(before) || !object_or_null(after)) {
        leaf(path, before, after, rows);
        return;
    }
    std::vector<std::string> names;
    // The names of both sides, each once: those of before in its own order, then those that only
    // after has.
    for (const Json* side : {before, after}) {
        if (side != nullptr && side->kind == Json::Kind::object) {
            for (const std::string& name : side->order) {
                if (std::find(names.begin(), names.end(), name) == names.end()) {
                    names.push_back(name);
                }
            }
        }
    }
    for (const std::string& name : names) {
        // The path is empty only at the root, so a deeper member of this name is still compared.
        if (path.empty() && name == "verdicts") {
            continue;  // matched by code below
        }
        // No point before a name at the root, or the path would begin with an empty part and match
        // no rule.
        walk(path.empty() ? name : path + "." + name, member(before, name), member(after, name),
             rows);
    }
}

// A member that is not a string gives an empty text, which the label and compare.json take as no
// axis or no button.
std::string string_member(const Json& v, const char* name) {
    const Json& m = v[name];
    return m.kind == Json::Kind::string ? m.text : std::string();
}

// The rank is the enumerator's own value: verdict_change takes a lower one as better and 0 as no
// complaint, so the order of report::Level matters here. A level that is not known gets -1.
int level_rank(const std::string& level) {
    const std::optional<report::Level> named = report::level_named(level);
    return named ? static_cast<int>(*named) : -1;
}

// Code, axis and button together are the key; matched marks an earlier verdict that already has
// its partner.
struct KeyedVerdict {
    std::string code, axis, button;
    VerdictSide side;
    bool matched = false;
};

std::vector<KeyedVerdict> verdicts_of(const Json& report) {
    std::vector<KeyedVerdict> out;
    // A report without verdicts has no items to go through and gives an empty list.
    for (const Json& v : report["verdicts"].items) {
        out.push_back({string_member(v, "code"),
                       string_member(v, "axis"),
                       string_member(v, "button"),
                       {string_member(v, "level"), string_member(v, "text")}});
    }
    return out;
}

// The row must have at least one side, which compare sees to: without before, after is read
// unchecked.
Change verdict_change(const VerdictRow& row) {
    if (row.before && row.after) {
        const int was = level_rank(row.before->level);
        const int is = level_rank(row.after->level);
        // Only two known levels can be ranked. Otherwise the verdict is the same if level and text
        // both agree, and changed if either differs, such as a new wording at the same level.
        if (was >= 0 && is >= 0 && was != is) {
            return is < was ? Change::better : Change::worse;
        }
        return row.before->level == row.after->level && row.before->text == row.after->text
                   ? Change::same
                   : Change::changed;
    }
    // A fault or a note that went is better, one that came worse; a fine line is only news.
    const VerdictSide& side = row.before ? *row.before : *row.after;
    if (level_rank(side.level) > 0) {
        return row.before ? Change::better : Change::worse;
    }
    return row.before ? Change::removed : Change::added;
}

}  // namespace

std::span<const FigureRule> figure_rules() { return rules; }

// These words go into the text, the picture and compare.json alike. Added and removed read "new"
// and "gone".
std::string_view change_name(Change c) {
    switch (c) {
        case Change::same: return "same";
        case Change::better: return "better";
        case Change::worse: return "worse";
        case Change::changed: return "changed";
        case Change::added: return "new";
        case Change::removed: break;
    }
    return "gone";
}

// Gives the report, or as a string the reason for refusing it. The checks settle what compare
// relies on: an object at the root, and verdicts that are a list if there are any.
std::variant<Report, std::string> read_report(std::string name, std::string_view text) {
    JsonReader reader(text);
    std::optional<Json> json = reader.read();
    if (!json) {
        // The reader counts bytes from 0, the message from 1.
        return "not JSON: byte " + std::to_string(reader.error().at + 1) + ": " +
               reader.error().why;
    }
    if (json->kind != Json::Kind::object) {
        return std::string("not a report: it is not a JSON object");
    }
    if (!(*json)["duration_s"].is_number()) {
        return std::string("not a report: it has no \"duration_s\"");
    }
    if ((*json)["axes"].kind != Json::Kind::object) {
        return std::string("not a report: it has no \"axes\"");
    }
    const Json& verdicts = (*json)["verdicts"];
    // Missing verdicts are accepted like a null; only another kind of value is refused.
    if (!verdicts.is_null() && verdicts.kind != Json::Kind::array) {
        return std::string("not a report: its \"verdicts\" is not a list");
    }
    return Report{std::move(name), std::move(*json)};
}

Comparison compare(const Report& before, const Report& after) {
    Comparison c;
    c.before_name = before.name;
    c.after_name = after.name;
    walk("", &before.json, &after.json, c.figures);

    // Verdicts are paired by key and not by position, so a report that lists them in another order
    // still compares as the same. The rows follow the order of after, then come those that only
    // before has.
    std::vector<KeyedVerdict> was = verdicts_of(before.json);
    for (KeyedVerdict& is : verdicts_of(after.json)) {
        VerdictRow row{is.code, is.axis, is.button, std::nullopt, is.side};
        for (KeyedVerdict& w : was) {
            // An earlier verdict is used once, so repeated keys pair off in order: two in before
            // and one in after give one pair and one that is gone.
            if (!w.matched && w.code == is.code && w.axis == is.axis && w.button == is.button) {
                w.matched = true;
                row.before = w.side;
                break;
            }
        }
        row.change = verdict_change(row);
        c.verdicts.push_back(std::move(row));
    }
    for (KeyedVerdict& w : was) {
        if (!w.matched) {
            VerdictRow row{w.code, w.axis, w.button, w.side, std::nullopt};
            row.change = verdict_change(row);
            c.verdicts.push_back(std::move(row));
        }
    }
    // Counted last, when each row has its change; figures and verdicts go into the same counts,
    // indexed by the value of Change.
    for (const FigureRow& row : c.figures) {
        ++c.counts[static_cast<std::size_t>(row.change)];
    }
    for (const VerdictRow& row : c.verdicts) {
        ++c.counts[static_cast<std::size_t>(row.change)];
    }
    return c;
}

// The axis goes before the button when a row has both. Axis "x" gives "X " and the code, button
// "a" gives "button A " and the code, and with neither the code stands alone.
std::string verdict_label(const VerdictRow& row) {
    std::string label = row.code;
    const std::string& which = !row.axis.empty() ? row.axis : row.button;
    if (!which.empty()) {
        label = (!row.axis.empty() ? "" : "button ") + capitals(which) + " " + label;
    }
    return label;
}

}  // namespace axisprobe::compare
