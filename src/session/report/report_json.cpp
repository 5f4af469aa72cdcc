// report.json written by hand: a fixed shape of numbers, nulls and the verdicts' words needs
// no JSON library.
#include "report/report_json.h"

#include "report/dead_zone.h"
#include "report/decimal_text.h"
#include "report/verdicts.h"

namespace axisprobe::report {

namespace {

// Every decimal in the JSON goes through here, so all have json_places places: 12.3 is written
// 12.30. Whole numbers go through integer or std::to_string instead, so that they get no decimal
// point.
std::string number(double v) { return decimal(v, json_places); }

// Calls show only when there is a value; otherwise it gives the bare word null, without quotes. A
// reader can so tell "not measured" from a measured 0.
template <typename T, typename Show>
std::string or_null(const std::optional<T>& v, Show show) {
    return v ? show(*v) : std::string("null");
}

std::string integer(int v) { return std::to_string(v); }

// A JSON string: quotes, backslashes and control characters escaped.
std::string quoted(const std::string& s) {
    // Bytes from 0x80 up are copied as they are, so text in UTF-8 stays UTF-8.
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast matters where char is signed: a byte from 0x80 up would be negative there,
            // fall below 0x20 and be escaped as a control character.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes one object a line, in the order verdicts_by_level gives. The separator goes before an
// entry, not after it, because JSON allows no comma after the last one.
std::string verdicts_json(const Figures& f) {
    std::string out = "[";
    bool first = true;
    for (const Verdict& v : verdicts_by_level(f)) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"level\": " + quoted(level_name(v.level)) + ", \"code\": " + quoted(v.code) +
               ", \"axis\": " +
               (v.axis ? quoted(*v.axis == axis_x ? "x" : "y") : std::string("null")) +
               ", \"button\": " +
               (v.button ? quoted(*v.button == button_a ? "a" : "b") : std::string("null")) +
               ", \"text\": " + quoted(verdict_line(v)) + "}";
    }
    // With no verdict the loop has written nothing, and the result is "[]" on one line.
    return out + (first ? "]" : "\n  ]");
}

// indent is that of the line the object stands on: the members go two spaces deeper and the
// closing brace goes at indent itself. The opening brace gets none, as the caller has already
// written the key before it, and the caller adds the comma or newline after the end.
std::string axis_json(const Figures& f, std::size_t axis, const char* indent) {
    const AxisFigures& a = f.axes[axis];
    const std::string in = indent;
    std::string out = "{\n";
    out += in + "  \"min\": " + or_null(a.min, integer) + ",\n";
    out += in + "  \"max\": " + or_null(a.max, integer) + ",\n";
    out += in + "  \"range\": " + or_null(a.range(), integer) + ",\n";
    out += in + "  \"gaps\": [";
    for (std::size_t i = 0; i < a.gaps.size(); ++i) {
        out += i == 0 ? "" : ", ";
        out += '[';
        out += integer(a.gaps[i].first);
        out += ", ";
        out += integer(a.gaps[i].last);
        out += ']';
    }
    out += "],\n";
    // Runs alongside "gaps": entry i is the speed over gap i. A crossing that could not be timed
    // is written as null rather than left out, so that the later speeds keep their places.
    out += in + "  \"gap_speeds\": [";
    for (std::size_t i = 0; i < a.crossings.size(); ++i) {
        out += i == 0 ? "" : ", ";
        out += or_null(a.crossings[i].counts_per_second, number);
    }
    out += "],\n";
    out += in + "  \"last_count_s\": " + or_null(a.last_count_s, number) + ",\n";
    out += in + "  \"silent_since_s\": " + or_null(a.silent_since_s, number) + ",\n";
    out += in + "  \"jitter\": {\"count\": " + integer(a.jitter.count) +
           ", \"largest\": " + integer(a.jitter.largest) + "},\n";
    out += in + "  \"rest\": ";
    if (a.rest) {
        const Rest& r = *a.rest;
        out += "{\"centre\": " + number(r.centre) + ", \"noise\": " + integer(r.noise) +
               ", \"drift\": " + number(r.drift) + ", \"periods\": " + integer(r.periods) +
               ", \"seconds\": " + number(r.seconds) + "}";
    } else {
        out += "null";
    }
    out += ",\n";
    // Spikes and creep are kept inside the rest, so an axis without a rest has null for all three.
    // The keys are written either way, which keeps the object's shape the same for every session.
    out += in + "  \"spikes\": ";
    if (a.rest) {
        out += "{\"count\": " + integer(a.rest->spikes.count) +
               ", \"largest\": " + integer(a.rest->spikes.largest) + "}";
    } else {
        out += "null";
    }
    out += ",\n";
    out += in + "  \"creep\": ";
    if (a.rest && a.rest->creep) {
        const Creep& c = *a.rest->creep;
        out += "{\"counts\": " + number(c.counts) + ", \"per_second\": " + number(c.per_second) +
               ", \"period_s\": " + number(c.period_s) + "}";
    } else {
        out += "null";
    }
    out += ",\n";
    // The places belong to the stick, not to one axis: the x and y objects list the same places in
    // the same order, each with its own coordinate. Entry i of both together is one place, and its
    // seconds are the same in both.
    out += in + "  \"rest_places\": [";
    for (std::size_t i = 0; i < f.rest_places.size(); ++i) {
        const RestPlace& p = f.rest_places[i];
        out += i == 0 ? "" : ", ";
        out += "{\"centre\": " + number(axis == axis_x ? p.centre.x : p.centre.y) +
               ", \"seconds\": " + number(p.seconds) + "}";
    }
    out += "]\n" + in + "}";
    return out;
}

std::string button_json(const ButtonFigures& b) {
    return "{\"presses\": " + integer(b.presses) + ", \"bounces\": " + integer(b.bounces) +
           ", \"shortest_ms\": " + or_null(b.shortest_ms, number) + "}";
}

}  // namespace

// Keys and commas are laid out by hand: a member ends with ",\n" unless it is the last before a
// closing brace. A member added at the end of an object must also give the one before it a comma.
std::string report_json(const Figures& f) {
    std::string out = "{\n";
    out += "  \"duration_s\": " + number(f.duration_s) + ",\n";
    out += "  \"passes\": " + std::to_string(f.passes) + ",\n";
    out += "  \"monitor_s\": " + number(f.monitor_s) + ",\n";
    out += "  \"passes_per_second\": " + or_null(f.passes_per_second, number) + ",\n";
    out += "  \"axes\": {\n";
    out += "    \"x\": " + axis_json(f, axis_x, "    ") + ",\n";
    out += "    \"y\": " + axis_json(f, axis_y, "    ") + "\n";
    out += "  },\n";
    out += "  \"coverage_percent\": " + or_null(f.coverage_percent, number) + ",\n";
    out += "  \"coverage_edge_percent\": " + number(f.edge_percent) + ",\n";
    out += "  \"coverage_axes_percent\": " + number(f.axes_percent) + ",\n";
    out += "  \"circularity\": ";
    if (f.circularity) {
        out += "{\"error_percent\": " + number(f.circularity->error_percent) +
               ", \"sectors\": " + integer(f.circularity->sectors) + "}";
    } else {
        out += "null";
    }
    out += ",\n";
    // The dead zones as fractions of the travel, as games take them.
    const DeadZones zones = dead_zones(f);
    // Whole percents become fractions without loss at two places: 7 gives 0.07 and 94 gives 0.94.
    // With fewer json_places the zones would be rounded here.
    const auto fraction = [](int percent) { return number(percent / 100.0); };
    out += "  \"deadzone_inner\": " + or_null(zones.inner_percent, fraction) + ",\n";
    out += "  \"deadzone_outer\": " + or_null(zones.outer_percent, fraction) + ",\n";
    out += "  \"buttons\": {\n";
    out += "    \"a\": " + button_json(f.buttons[button_a]) + ",\n";
    out += "    \"b\": " + button_json(f.buttons[button_b]) + "\n";
    out += "  },\n";
    out += "  \"verdicts\": " + verdicts_json(f) + "\n";
    out += "}\n";
    return out;
}

}  // namespace axisprobe::report
