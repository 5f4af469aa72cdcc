// report.json written by hand: a fixed shape of numbers and nulls needs no JSON library.
#include "report/report_json.h"

#include "report/dead_zone.h"
#include "report/decimal_text.h"

namespace axisprobe::report {

namespace {

std::string number(double v) {
    return decimal(v, json_places);
}

template <typename T, typename Show>
std::string or_null(const std::optional<T>& v, Show show) {
    return v ? show(*v) : std::string("null");
}

std::string integer(int v) {
    return std::to_string(v);
}

std::string axis_json(const AxisFigures& a, const char* indent) {
    const std::string in = indent;
    std::string out = "{\n";
    out += in + "  \"min\": " + or_null(a.min, integer) + ",\n";
    out += in + "  \"max\": " + or_null(a.max, integer) + ",\n";
    out += in + "  \"range\": " + or_null(a.range(), integer) + ",\n";
    out += in + "  \"gaps\": [";
    for (std::size_t i = 0; i < a.gaps.size(); ++i) {
        out += i == 0 ? "" : ", ";
        out += "[" + integer(a.gaps[i].first) + ", " + integer(a.gaps[i].last) + "]";
    }
    out += "],\n";
    out += in + "  \"rest\": ";
    if (a.rest) {
        const Rest& r = *a.rest;
        out += "{\"centre\": " + number(r.centre) + ", \"noise\": " + integer(r.noise) +
               ", \"drift\": " + number(r.drift) + ", \"periods\": " + integer(r.periods) + "}";
    } else {
        out += "null";
    }
    out += "\n" + in + "}";
    return out;
}

std::string button_json(const ButtonFigures& b) {
    return "{\"presses\": " + integer(b.presses) + ", \"bounces\": " + integer(b.bounces) +
           ", \"shortest_ms\": " + or_null(b.shortest_ms, number) + "}";
}

}  // namespace

std::string report_json(const Figures& f) {
    std::string out = "{\n";
    out += "  \"duration_s\": " + number(f.duration_s) + ",\n";
    out += "  \"passes\": " + std::to_string(f.passes) + ",\n";
    out += "  \"passes_per_second\": " + or_null(f.passes_per_second, number) + ",\n";
    out += "  \"axes\": {\n";
    out += "    \"x\": " + axis_json(f.axes[axis_x], "    ") + ",\n";
    out += "    \"y\": " + axis_json(f.axes[axis_y], "    ") + "\n";
    out += "  },\n";
    out += "  \"coverage_percent\": " + or_null(f.coverage_percent, number) + ",\n";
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
    const auto fraction = [](int percent) { return number(percent / 100.0); };
    out += "  \"deadzone_inner\": " + or_null(zones.inner_percent, fraction) + ",\n";
    out += "  \"deadzone_outer\": " + or_null(zones.outer_percent, fraction) + ",\n";
    out += "  \"buttons\": {\n";
    out += "    \"a\": " + button_json(f.buttons[button_a]) + ",\n";
    out += "    \"b\": " + button_json(f.buttons[button_b]) + "\n";
    out += "  }\n";
    out += "}\n";
    return out;
}

}  // namespace axisprobe::report
