// The scenario writer: the time format, and each line as the reader reads it back.
#include "scenario/writer.h"

#include <algorithm>
#include <cstdio>

#include "machine/clock_tick.h"
#include "machine/key_names.h"

namespace axisprobe::scenario {

namespace {

constexpr std::int64_t second_us = 1'000'000;
constexpr std::int64_t hundredth_us = 10'000;

bool printable_ascii(KeyString key) {
    return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

}  // namespace

std::string time_text(std::int64_t t_us) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(t_us / second_us),
                  static_cast<long long>(t_us % second_us));
    return buf;
}

std::string short_time_text(std::int64_t t_us) {
    std::string text = time_text(t_us);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string clock_text(std::int64_t day_us) {
    const std::int64_t hundredths = day_us % axisprobe::day_us / hundredth_us;
    const std::int64_t seconds = hundredths / 100;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld",
                  static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(hundredths % 100));
    return buf;
}

std::string clock_line(std::int64_t day_us) { return "clock " + clock_text(day_us) + "\n"; }

std::string cost_line(std::string_view call, std::int64_t us) {
    std::string line = "cost ";
    line += call;
    line += ' ';
    line += std::to_string(us);
    line += '\n';
    return line;
}

std::string refusal_line(const Refusal& refusal) {
    std::string line = "display refuse ";
    if (refusal.grid) {
        line += "grid ";
        line += std::to_string(refusal.columns);
        line += 'x';
        line += std::to_string(refusal.rows);
    } else {
        line += refusal.mode == Mode::vga16 ? "mode vga16" : "mode text";
    }
    line += '\n';
    return line;
}

std::string end_line(std::int64_t t_us) {
    std::string line = "end ";
    line += time_text(t_us);
    line += '\n';
    return line;
}

std::string event_line(std::int64_t t_us, std::string_view what) {
    std::string line = "at ";
    line += time_text(t_us);
    line += ' ';
    line += what;
    line += '\n';
    return line;
}

std::string axis_what(int axis, std::optional<std::int16_t> count) {
    std::string what = axis == 0 ? "axis x " : "axis y ";
    what += count ? std::to_string(*count) : std::string("silent");
    return what;
}

std::string button_what(int button, bool down) {
    std::string what = button == 0 ? "button a " : "button b ";
    what += down ? "down" : "up";
    return what;
}

std::string keys_what(const std::vector<KeyString>& keys, std::string& nameless) {
    nameless.clear();
    std::string what;
    if (std::all_of(keys.begin(), keys.end(), printable_ascii)) {
        what = "text \"";
        for (const KeyString key : keys) {
            if (key[0] == '"' || key[0] == '\\') {
                what += '\\';
            }
            what += key[0];
        }
        what += '"';
        return what;
    }
    what = "key";
    for (const KeyString key : keys) {
        if (const std::optional<std::string> name = key_name(key)) {
            what += ' ';
            what += *name;
        } else {
            nameless += ' ';
            nameless += std::to_string(static_cast<unsigned char>(key[0]));
            if (key.size() == 2) {
                nameless += '+';
                nameless += std::to_string(key.scan_code());
            }
        }
    }
    return what == "key" ? std::string() : what;
}

}  // namespace axisprobe::scenario
