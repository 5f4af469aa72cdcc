// The scenario writer: the time format, and each line as the reader reads it back.
#include "scenario/writer.h"

#include <algorithm>
#include <cstdio>

#include "machine/clock_tick.h"
#include "machine/key_names.h"

namespace axisprobe::scenario {

namespace {

// Turns times, keys, devices and control changes into the text of a scenario file by appending to
// strings; nothing is written to disk here and no state is kept between calls. The *_what
// functions make the middle of an event, and event_line puts the time before it and the newline
// after it. Times go through time_text, so an event and the end of a run keep their microseconds,
// while a time of day is cut to hundredths. What a function returns must stay on one line, since a
// newline ends an entry.
constexpr std::int64_t second_us = 1'000'000;
constexpr std::int64_t hundredth_us = 10'000;

// A key of two bytes fails on its size, and a byte above 127 fails one of the two bounds whether
// char is signed or not.
bool printable_ascii(KeyString key) { return key.size() == 1 && key[0] >= ' ' && key[0] <= '~'; }

}  // namespace

std::string time_text(std::int64_t t_us) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(t_us / second_us),
                  static_cast<long long>(t_us % second_us));
    return buf;
}

// The point stops the erasing, so zeros of the whole part survive: "10.000000" becomes "10." and
// then "10", and "0.500000" becomes "0.5".
std::string short_time_text(std::int64_t t_us) {
    std::string text = time_text(t_us);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string clock_text(std::int64_t day_us) {
    // The parameter hides the namespace's day_us, hence the qualified name for the length of a
    // day. The division cuts and does not round, so 12:34:56.789 gives 4,529,678 hundredths and is
    // shown as 12:34:56.78, and 59.999 s never turns into 60.
    const std::int64_t hundredths = day_us % axisprobe::day_us / hundredth_us;
    const std::int64_t seconds = hundredths / 100;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(hundredths % 100));
    return buf;
}

std::string clock_line(std::int64_t day_us) { return "clock " + clock_text(day_us) + "\n"; }

// The cost is a whole number of microseconds, unlike the seconds with decimals of the at and end
// lines; call goes in as given.
std::string cost_line(std::string_view call, std::int64_t us) {
    std::string line = "cost ";
    line += call;
    line += ' ';
    line += std::to_string(us);
    line += '\n';
    return line;
}

// The grid flag decides which fields count: columns and rows are read for a grid, mode otherwise.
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

// Tests whether there is a count, not its value, so a count of 0 is written as "0" and only a
// missing one as "silent".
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

namespace {

// A text in double quotes, as the reader takes it: \" and \\ inside.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // The backslash needs its own escape too: a text ending in one would otherwise escape the
        // closing quote.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

std::string keys_what(const std::vector<KeyString>& keys, std::string& nameless) {
    nameless.clear();
    std::string what;
    // One key outside printable ASCII turns the whole instant into names, as the two forms do not
    // mix in a line. No keys at all also pass this test and give text "".
    if (std::all_of(keys.begin(), keys.end(), printable_ascii)) {
        std::string text;
        for (const KeyString key : keys) {
            text += key[0];
        }
        return "text " + quoted(text);
    }
    what = "key";
    for (const KeyString key : keys) {
        if (const std::optional<std::string> name = key_name(key)) {
            what += ' ';
            what += *name;
        } else {
            nameless += ' ';
            // The cast keeps a byte above 127 from being printed as a negative number where char
            // is signed.
            nameless += std::to_string(static_cast<unsigned char>(key[0]));
            if (key.size() == 2) {
                nameless += '+';
                nameless += std::to_string(key.scan_code());
            }
        }
    }
    // With no name added the bare word "key" is dropped, so the caller can tell from an empty
    // string that there is no event to write.
    return what == "key" ? std::string() : what;
}

namespace {

// A list of names or numbers, "-" for none (or none given: all names empty).
void append_list(std::string& out, const std::vector<std::string>& names) {
    if (std::all_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); })) {
        out += '-';
        return;
    }
    // Empty names keep their place between the commas, so a name's position still tells its
    // number: "a", "" and "b" give a,,b.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += names[i];
    }
}

}  // namespace

std::string device_what(const StreamDevice* device) {
    if (device == nullptr) {
        return "device none";
    }
    // The fields stand in a fixed order, each after its keyword; the name comes last and is the
    // only one in quotes, as it may hold spaces.
    std::string what =
        "device axes " + std::to_string(device->axes()) + " hats " + std::to_string(device->hats) +
        " buttons " + std::to_string(device->buttons()) + " controller " +
        (device->game_controller ? "yes" : "no") + " guid " +
        (device->guid.empty() ? std::string("-") : device->guid) + " pair " +
        std::to_string(device->monitor_axes[0]) + ',' + std::to_string(device->monitor_axes[1]) +
        ',' + std::to_string(device->monitor_buttons[0]) + ',' +
        std::to_string(device->monitor_buttons[1]) + " scale " + std::to_string(device->axis_low) +
        ',' + std::to_string(device->axis_high) + " axis-names ";
    append_list(what, device->axis_names);
    what += " button-names ";
    append_list(what, device->button_names);
    what += " analogue ";
    // The flags become the numbers of the buttons that are set: with only flag 6 set the list is
    // "6", and with none it is empty and written as "-".
    std::vector<std::string> analogue;
    for (std::size_t n = 0; n < device->analogue.size(); ++n) {
        if (device->analogue[n]) {
            analogue.push_back(std::to_string(n));
        }
    }
    append_list(what, analogue);
    // A name is for a person: a control byte in it (which would end the line) is shown
    // as '?'.
    std::string name = device->name;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
    what += " name " + quoted(name);
    return what;
}

std::string controls_what(std::span<const ControlChange> changes) {
    // Indexed by the numeric value of ControlKind, so the letters must follow the order of its
    // enumerators; a kind added there needs a letter here.
    static constexpr char kinds[] = {'a', 'b', 'h'};
    std::string what = "pad ";
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const ControlChange& change = changes[i];
        if (i > 0) {
            what += ',';
        }
        what += kinds[static_cast<int>(change.kind)];
        what += std::to_string(change.number);
        what += ':';
        what += std::to_string(change.value);
        // A level of 0 is left out, so a plain button reads b4:1 and one with a level b6:1/40000.
        if (change.kind == ControlKind::button && change.level != 0) {
            what += '/';
            what += std::to_string(change.level);
        }
    }
    return what;
}

}  // namespace axisprobe::scenario
