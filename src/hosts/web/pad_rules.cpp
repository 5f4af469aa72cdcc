// Joystick A's rules: the query, the choice of pad, the count of an axis value.
#include "web/pad_rules.h"

#include <charconv>
#include <cmath>

namespace axisprobe::web {

namespace {

std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > 255) {
        return std::nullopt;
    }
    return value;
}

// "X,Y" as two whole numbers.
std::optional<std::array<int, 2>> number_pair(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const auto first = whole_number(text.substr(0, comma));
    const auto second = whole_number(text.substr(comma + 1));
    if (!first || !second) {
        return std::nullopt;
    }
    return std::array<int, 2>{*first, *second};
}

}  // namespace

PadChoice parse_pad_query(std::string_view query) {
    PadChoice choice;
    if (query.starts_with('?')) {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string_view name = part.substr(0, eq);
        const std::string_view value = part.substr(eq + 1);
        if (name == "pad") {
            if (const auto pad = whole_number(value)) {
                choice.pad = *pad;
            }
        } else if (name == "axes") {
            if (const auto axes = number_pair(value)) {
                choice.axes = *axes;
            }
        } else if (name == "buttons") {
            if (const auto buttons = number_pair(value)) {
                choice.buttons = *buttons;
            }
        }
    }
    return choice;
}

bool suits(const PadShape& pad) { return pad.connected && pad.axes >= 2 && pad.buttons >= 1; }

std::optional<int> choose_pad(const PadChoice& choice, std::optional<int> in_use,
                              std::span<const PadShape> pads) {
    const auto connected = [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < pads.size() &&
               pads[static_cast<std::size_t>(index)].connected;
    };
    if (choice.pad) {
        return connected(*choice.pad) ? choice.pad : std::nullopt;
    }
    if (in_use && connected(*in_use)) {
        return in_use;
    }
    for (std::size_t i = 0; i < pads.size(); ++i) {
        if (suits(pads[i])) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::int16_t count_of(double value) {
    if (!(value > -1.0)) {
        return 0;
    }
    const double count = std::floor((value + 1.0) * 128.0);
    return static_cast<std::int16_t>(count > 255.0 ? 255.0 : count);
}

}  // namespace axisprobe::web
