// Joystick A's rules on the page: the address, the pads for the choice rule, the feed and
// its notes, the pad's keys, the count of an axis value.
#include "web/pad_rules.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "live/device_words.h"
#include "live/options.h"

namespace axisprobe::web {

namespace {

// Reads a choice of pad, axes and buttons from the page's address, fits it to the browser's pads,
// and turns presses and axis values into keys and counts. parse_pad_query builds the choice,
// device_info puts a pad in the form the live rules compare, and feed_for joins the two into a
// PadFeed, whose wiring keys_for_presses consults. Nothing is kept here between calls: fitting may
// change the choice it is given through live::hold_to, so feed_for needs the same choice object
// each time. device_info and axis_source number the triggers alike and must change together.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The address's names for the desktop program's options.
struct QueryPart {
    std::string_view name;
    std::string_view option;
};
// A new row also needs its own branch in both if chains of parse_pad_query, because their last
// else takes whatever is neither pad nor axes for buttons.
constexpr std::array<QueryPart, 3> query_parts = {{
    {"pad", "--joystick"},
    {"axes", "--axes"},
    {"buttons", "--buttons"},
}};

// The standard mapping's buttons by their game-controller names.
constexpr std::array<std::string_view, 17> standard_buttons = {
    "a",    "b",      "x",      "y",       "leftshoulder", "rightshoulder",
    "",     "",       "back",   "start",   "leftstick",    "rightstick",
    "dpup", "dpdown", "dpleft", "dpright", "guide"};
// The position in the list is the browser's axis number, so the order matters.
constexpr std::array<std::string_view, 4> standard_axes = {"leftx", "lefty", "rightx", "righty"};
constexpr int first_trigger = 6;  // the buttons whose values are the triggers
constexpr int x_button = 2;
constexpr int left_shoulder = 4;
constexpr int back_button = 8;
constexpr int start_button = 9;
constexpr int left_stick_press = 10;
// Down, left and right follow as 13, 14 and 15; keys_for_presses counts on from here.
constexpr int dpad_up = 12;

// The pad is named (by place, by its id, or as the one taken before), but none such is in
// the list.
std::string absent_words(const live::DeviceChoice& choice) {
    // A pad taken before goes first, then a place, then a part of the id. The last return assumes
    // name_part is set, which names_a_pad has checked before the call.
    if (choice.taken) {
        return "the pad taken before, " + live::quoted_name(choice.taken->name) + ", is not there";
    }
    if (choice.index) {
        return "no pad is at place " + std::to_string(*choice.index);
    }
    return "no pad's id holds " + live::quoted_name(choice.name_part);
}

bool names_a_pad(const live::DeviceChoice& choice) {
    return choice.taken || choice.index || !choice.name_part.empty();
}

// What each pad the choice names lacks for it, or that it names none.
std::vector<std::string> notes_for(const live::DeviceChoice& choice,
                                   std::span<const std::optional<live::DeviceInfo>> pads) {
    std::vector<std::string> notes;
    bool named = false;
    for (std::size_t i = 0; i < pads.size(); ++i) {
        const int place = static_cast<int>(i);
        if (!pads[i] || !live::names_device(choice, place, *pads[i])) {
            continue;
        }
        // Set even when the pad lacks nothing, since being named is enough to rule out the absent
        // line below.
        named = true;
        if (const std::optional<std::string> lack = live::lack(choice, place, *pads[i])) {
            notes.push_back("pad " + std::to_string(place) + " " +
                            live::quoted_name(pads[i]->name) + ": " + *lack);
        }
    }
    // With no pad named the loop has added nothing, so this line stands alone. A choice that names
    // no pad gets no such line.
    if (!named && names_a_pad(choice)) {
        notes.insert(notes.begin(), absent_words(choice));
    }
    return notes;
}

// The feed for one choice, or nothing when no pad fits it.
std::optional<PadFeed> fitting(live::DeviceChoice& choice, std::optional<int> in_use,
                               std::span<const std::optional<live::DeviceInfo>> pads) {
    const auto present = [&](int place) {
        return place >= 0 && static_cast<std::size_t>(place) < pads.size() &&
               pads[static_cast<std::size_t>(place)].has_value();
    };
    // The pad in use is tried before the general choice, so that another pad joining the list does
    // not take over from one that still fits.
    if (in_use && present(*in_use)) {
        const live::DeviceInfo& pad = *pads[static_cast<std::size_t>(*in_use)];
        if (live::names_device(choice, *in_use, pad)) {
            if (const std::optional<live::Wiring> wiring = live::wiring_for(choice, pad)) {
                return PadFeed{in_use, *wiring, {}};
            }
        }
    }
    // An empty slot has no axes, so it never fits.
    std::vector<live::DeviceInfo> listed;
    listed.reserve(pads.size());
    for (const std::optional<live::DeviceInfo>& pad : pads) {
        // Empty slots are filled, not dropped, so that an index into listed is still the pad's
        // place in the browser's list: with slot 0 empty, the pad in slot 1 stays 1.
        listed.push_back(pad.value_or(live::DeviceInfo{}));
    }
    const std::optional<std::size_t> chosen = live::choose_device(choice, listed);
    if (!chosen) {
        return std::nullopt;
    }
    live::hold_to(choice, listed[*chosen]);
    // The wiring is dereferenced unchecked: this relies on choose_device returning only a pad that
    // wiring_for can wire, also after hold_to.
    return PadFeed{static_cast<int>(*chosen), *live::wiring_for(choice, listed[*chosen]), {}};
}

// The text without spaces at its ends and around each comma.
std::string trimmed_list(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = std::string_view(text).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t first = item.find_first_not_of(' ');
        if (first != std::string_view::npos) {
            out += item.substr(first, item.find_last_not_of(' ') - first + 1);
        }
        if (comma == std::string::npos) {
            return out;
        }
        out += ',';
        start = comma + 1;
    }
}

}  // namespace

std::string percent_decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
            continue;
        }
        // Both digits must lie within the text before they are read. "%2C" gives 2 x 16 + 12 = 44,
        // a comma; "%2" at the end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
            hex_digit(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

QueryChoice parse_pad_query(std::string_view query) {
    QueryChoice result;
    if (query.starts_with('?')) {
        query.remove_prefix(1);
    }
    // The views point at the names in query_parts, not at the decoded local name, so they outlive
    // each turn of the loop.
    std::vector<std::string_view> given;  // the parts read so far, by name
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const std::size_t eq = part.find('=');
        // A part without '=' is passed over, as is the empty one between two '&'.
        if (eq == std::string_view::npos) {
            continue;
        }
        // Splitting comes before decoding, so an encoded '&' or '=' stays part of its name or
        // value.
        const std::string name = percent_decoded(part.substr(0, eq));
        const QueryPart* known = nullptr;
        for (const QueryPart& row : query_parts) {
            if (row.name == name) {
                known = &row;
            }
        }
        // Other parts are the host's own business.
        if (known == nullptr) {
            continue;
        }
        // A part given twice is neither value: which one was meant cannot be known.
        const auto count = std::count(given.begin(), given.end(), known->name);
        // Recorded before the value is read, so a part whose first value was refused still counts
        // as given. The count is taken earlier: the second time it is 1 and adds the one refusal,
        // the third time it is 2 and adds none.
        given.push_back(known->name);
        if (count > 0) {
            if (count == 1) {
                result.refusals.push_back(std::string(known->name) +
                                          ": given more than once, so none of them is taken");
            }
            live::DeviceChoice& choice = result.choice;
            // A default choice supplies the values to go back to, and only the repeated part's
            // fields are reset, so the other parts keep theirs.
            const live::DeviceChoice unasked;
            if (known->name == "pad") {
                choice.index = unasked.index;
                choice.name_part = unasked.name_part;
            } else if (known->name == "axes") {
                choice.axes = unasked.axes;
            } else {
                choice.buttons = unasked.buttons;
                choice.buttons_asked = false;
            }
            continue;
        }
        // The long form takes any value, even one that starts with a minus. Spaces at the
        // ends and beside a comma ("2, 3") are no part of it.
        const std::string arg =
            std::string(known->option) + "=" + trimmed_list(percent_decoded(part.substr(eq + 1)));
        const std::string_view args[] = {arg};
        const auto read = live::parse_options(args);
        if (const auto* refused = std::get_if<live::OptionError>(&read)) {
            std::string words = refused->message;
            // The refusal should speak of the address, not of the desktop option, so a leading
            // "--axes" becomes "axes".
            if (words.starts_with(known->option)) {
                words.replace(0, known->option.size(), known->name);
            }
            result.refusals.push_back(std::move(words));
            continue;
        }
        // The parsed options hold defaults for all they were not given, so only this part's fields
        // are copied; taking the whole device would wipe the parts read earlier.
        const live::DeviceChoice& asked = std::get<live::Options>(read).device;
        live::DeviceChoice& choice = result.choice;
        if (known->name == "pad") {
            choice.index = asked.index;
            choice.name_part = asked.name_part;
        } else if (known->name == "axes") {
            choice.axes = asked.axes;
        } else {
            choice.buttons = asked.buttons;
            choice.buttons_asked = true;
        }
    }
    return result;
}

live::DeviceInfo device_info(const PadDescription& pad) {
    live::DeviceInfo info;
    info.name = pad.id;
    info.axes = pad.axes;
    info.buttons = pad.buttons;
    info.game_controller = pad.standard;
    if (!pad.standard) {
        return info;
    }
    for (std::size_t i = 0; i < standard_axes.size() && static_cast<int>(i) < pad.axes; ++i) {
        info.axis_bindings.push_back({std::string(standard_axes[i]), static_cast<int>(i)});
    }
    // Both triggers must exist, so at least 8 buttons are needed. With 4 browser axes they become
    // axes 4 and 5, and the total 6.
    if (pad.buttons > first_trigger + 1) {
        info.axis_bindings.push_back({"lefttrigger", pad.axes});
        info.axis_bindings.push_back({"righttrigger", pad.axes + 1});
        info.axes += 2;
    }
    for (std::size_t i = 0; i < standard_buttons.size() && static_cast<int>(i) < pad.buttons; ++i) {
        // Places 6 and 7 have empty names because the triggers are bound as axes above.
        if (!standard_buttons[i].empty()) {
            info.button_bindings.push_back({std::string(standard_buttons[i]), static_cast<int>(i)});
        }
    }
    return info;
}

// With 4 browser axes and 17 buttons, axis 5 is button 6 + (5 - 4) = 7, the right trigger. The
// axis must be below the count device_info gives.
AxisSource axis_source(const PadDescription& pad, int axis) {
    if (pad.standard && axis >= pad.axes && pad.buttons > first_trigger + 1) {
        return AxisSource{true, first_trigger + (axis - pad.axes)};
    }
    return AxisSource{false, axis};
}

PadFeed feed_for(live::DeviceChoice& choice, std::optional<int> in_use,
                 std::span<const std::optional<live::DeviceInfo>> pads) {
    if (std::optional<PadFeed> feed = fitting(choice, in_use, pads)) {
        return *feed;
    }
    PadFeed feed;
    feed.notes = notes_for(choice, pads);
    // The axes and buttons asked for are kept; only what names a pad is dropped.
    live::DeviceChoice any_pad = choice;
    any_pad.index.reset();
    any_pad.name_part.clear();
    any_pad.taken.reset();
    // The fallbacks are copies, so a pad taken through one does not alter the choice, and the pad
    // it names can still be taken on a later call.
    for (live::DeviceChoice fallback : {any_pad, live::DeviceChoice{}}) {
        // A fallback equal to the choice has already failed to fit.
        if (fallback == choice) {
            continue;
        }
        if (const std::optional<PadFeed> fallen = fitting(fallback, in_use, pads)) {
            // Only pad and wiring are copied, which keeps the notes gathered above. If no fallback
            // fits either, the feed has notes but no pad.
            feed.pad = fallen->pad;
            feed.wiring = fallen->wiring;
            return feed;
        }
    }
    return feed;
}

std::vector<KeyString> keys_for_presses(std::span<const std::uint32_t> newly_pressed,
                                        const PadFeed& feed, bool standard_in_use,
                                        bool any_key_screen) {
    std::vector<KeyString> keys;
    if (any_key_screen) {
        for (const std::uint32_t pressed : newly_pressed) {
            // One Enter is enough however many pads or buttons were pressed, and no feed is needed
            // for it.
            if (pressed != 0) {
                keys.push_back(keys::enter);
                break;
            }
        }
        return keys;
    }
    if (!feed.pad || !standard_in_use ||
        static_cast<std::size_t>(*feed.pad) >= newly_pressed.size()) {
        return keys;
    }
    const std::uint32_t pressed = newly_pressed[static_cast<std::size_t>(*feed.pad)];
    // The page's Keys row tells these (page.js, padKeys): keep the two in step.
    const std::array<std::pair<int, KeyString>, 11> buttons = {{
        {start_button, keys::enter},
        {back_button, keys::esc},
        {dpad_up, keys::up},
        {dpad_up + 1, keys::down},
        {dpad_up + 2, keys::left},
        {dpad_up + 3, keys::right},
        {x_button, keys::f1},
        {x_button + 1, keys::f2},  // Y
        {left_shoulder, keys::f3},
        {left_shoulder + 1, keys::f4},  // the right shoulder
        {left_stick_press, keys::f5},
    }};
    for (const auto& [button, key] : buttons) {
        // If the wiring fires with buttons 2 and 3, X and Y give no F1 or F2. The other keys come
        // out in table order when several buttons go down at once.
        const bool fire = button == feed.wiring.buttons[0] || button == feed.wiring.buttons[1];
        if (!fire && (pressed >> button & 1U) != 0) {
            keys.push_back(key);
        }
    }
    return keys;
}

std::int16_t count_of(double value) {
    // Written as a negation so that NaN, which fails every comparison, lands here along with -1
    // and below.
    if (!(value > -1.0)) {
        return 0;
    }
    // 0 gives 128 and 0.5 gives 192; 1 gives 256, which is capped to 255. The cap comes before the
    // cast because a huge double does not fit the integer type.
    const double count = std::floor((value + 1.0) * 128.0);
    return static_cast<std::int16_t>(count > 255.0 ? 255.0 : count);
}

}  // namespace axisprobe::web
