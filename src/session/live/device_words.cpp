// The devices in words: the list's line, the title, and what a device lacks.
#include "live/device_words.h"

#include <algorithm>
#include <vector>

#include "machine/escaped_text.h"

namespace axisprobe::live {

namespace {

std::string_view kind_words(ControlKind kind) {
    switch (kind) {
        case ControlKind::axis: return "an axis";
        case ControlKind::button: return "a button";
        // The hat leaves the switch for the return below it, so that every path through the
        // function returns words.
        case ControlKind::hat: break;
    }
    return "a hat";
}

// "has 6 axes", "has 1 button", "has no axes".
std::string has_count(int count, std::string_view one, std::string_view many) {
    if (count <= 0) {
        return "has no " + std::string(many);
    }
    return "has " + std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Why the device has no such control (one of its axes or of its buttons).
std::string control_lack(const Control& control, const DeviceInfo& device, bool axis) {
    const std::string_view one = axis ? "axis" : "button";
    const std::string_view many = axis ? "axes" : "buttons";
    const int count = axis ? device.axes : device.buttons;
    if (control.name.empty()) {
        std::string words = has_count(count, one, many);
        // The missing number is named only when there are others to count: 6 axes and number 9
        // give "has 6 axes, no axis 9", while "has no axes" already says it all.
        if (count > 0) {
            words += ", no " + std::string(one) + " " + std::to_string(control.number);
        }
        return words;
    }
    // Only a game controller gets here with a name, since lack() words a joystick without a
    // mapping itself. A name bound to another kind of control is told apart from one the mapping
    // leaves out, as the device does have that control.
    for (const OtherBinding& other : device.other_bindings) {
        if (other.name == control.name) {
            return control.name + " is " + std::string(kind_words(other.kind)) + " on this pad";
        }
    }
    return "its mapping has no " + control.name;
}

std::string names_lack(const DeviceChoice& choice, int index) {
    // The tests stand in the order of names_device and rely on its having said no. The last return
    // is therefore reached only when the name part is what failed.
    if (choice.taken) {
        return "is not " + quoted_name(choice.taken->name) + ", the joystick taken before";
    }
    if (choice.index && *choice.index != index) {
        return "is at place " + std::to_string(index) + ", not " + std::to_string(*choice.index);
    }
    return "its name does not hold " + in_quotes(choice.name_part);
}

}  // namespace

std::string quoted_name(std::string_view name) {
    std::string marked;
    marked.reserve(name.size() + 2);
    // Quotes and backslashes are marked before escaped() runs. The other way round, the backslash
    // of each \xHH it writes would be doubled, and a reader could not tell an escaped byte from a
    // backslash in the name.
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            marked.push_back('\\');
        }
        marked.push_back(c);
    }
    // escaped() leaves printable ASCII, the backslashes just added among it, as it is.
    std::string quoted = "\"";
    quoted += escaped(marked);
    quoted += '"';
    return quoted;
}

std::string list_line(int index, const DeviceInfo& device) {
    return std::to_string(index) + ": " + quoted_name(device.name) + ", axes " +
           std::to_string(device.axes) + ", buttons " + std::to_string(device.buttons) + ", hats " +
           std::to_string(device.hats) + ", game controller " +
           (device.game_controller ? "yes" : "no");
}

std::string window_title(std::string_view stick_name, const Wiring& wiring) {
    std::string title = "AXISPROBE: ";
    // The name is the device's own: control bytes and malformed UTF-8 never reach the
    // window system raw.
    title += stick_name.empty() ? std::string("a joystick without a name") : escaped(stick_name);
    title += ", axes " + std::to_string(wiring.axes[0]) + "," + std::to_string(wiring.axes[1]);
    // A default button the stick lacks reads up; A is missing only when B is too.
    if (wiring.buttons[0] < 0) {
        title += ", no buttons";
    } else if (wiring.buttons[1] < 0) {
        // A stick with one button and the default choice has the wiring 0 and -1, which reads
        // "button 0, no B".
        title += ", button " + std::to_string(wiring.buttons[0]) + ", no B";
    } else {
        title += ", buttons " + std::to_string(wiring.buttons[0]) + "," +
                 std::to_string(wiring.buttons[1]);
    }
    return title;
}

std::optional<std::string> lack(const DeviceChoice& choice, int index, const DeviceInfo& device) {
    // These are the two tests that choose_device makes, so a device it could take has no lack. One
    // that the choice does not name gets that reason alone, and its controls are not looked at.
    if (!names_device(choice, index, device)) {
        return names_lack(choice, index);
    }
    if (wiring_for(choice, device)) {
        return std::nullopt;
    }
    std::vector<std::string> lacks;
    // Names on a joystick without a mapping make one lack, however many are asked for; it
    // takes the place of the first.
    std::vector<std::string> unnamed;
    // Adds at most one entry to lacks for a control the device cannot give. It asks
    // control_number, as wiring_for does, so both agree on what is missing.
    const auto note = [&](const Control& control, int count, const std::vector<Binding>& bindings,
                          bool axis) {
        if (control_number(control, count, bindings)) {
            return;
        }
        if (!control.name.empty() && !device.game_controller) {
            if (unnamed.empty()) {
                // The empty string marks where the sentence about all the unnamed controls goes.
                // It is added once, with the first such name; the text is made when the entries
                // are joined, after every name is known.
                lacks.emplace_back();
            }
            if (std::find(unnamed.begin(), unnamed.end(), control.name) == unnamed.end()) {
                unnamed.push_back(control.name);
            }
            return;
        }
        std::string words = control_lack(control, device, axis);
        // Two controls may fail for one reason: on a device without axes, X and Y both give "has
        // no axes", which is said once.
        if (std::find(lacks.begin(), lacks.end(), words) == lacks.end()) {
            lacks.push_back(std::move(words));
        }
    };
    for (const Control& axis : choice.axes) {
        note(axis, device.axes, device.axis_bindings, true);
    }
    // Default buttons that are missing do not keep a device from fitting, so they are not listed
    // as a lack.
    if (choice.buttons_asked) {
        for (const Control& button : choice.buttons) {
            note(button, device.buttons, device.button_bindings, false);
        }
    }
    std::string joined;
    for (const std::string& words : lacks) {
        // The separator depends on what was written so far, which works because each entry, the
        // empty marker included, adds some text.
        joined += joined.empty() ? "" : "; ";
        if (!words.empty()) {
            joined += words;
            continue;
        }
        // The marker is written out here. Asking for leftx,lefty and a,b gives "is not a game
        // controller, so it has no leftx, no lefty, no a, no b".
        joined += "is not a game controller, so it has no ";
        for (std::size_t i = 0; i < unnamed.size(); ++i) {
            joined += (i == 0 ? "" : ", no ") + unnamed[i];
        }
    }
    return joined;
}

namespace {

// A line for each device with what it lacks for the choice.
std::string lack_lines(const DeviceChoice& choice, std::span<const DeviceInfo> devices) {
    std::string lines;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const int index = static_cast<int>(i);
        // A device that fits has no words and gets no line, but the others keep their place in the
        // list as their number.
        if (const std::optional<std::string> words = lack(choice, index, devices[i])) {
            lines += "  " + std::to_string(index) + ": " + quoted_name(devices[i].name) + ": " +
                     *words + "\n";
        }
    }
    return lines;
}

}  // namespace

std::string unfit_report(const DeviceChoice& choice, std::span<const DeviceInfo> devices) {
    if (devices.empty()) {
        return "no joystick is plugged in; the first that fits the options is taken when it "
               "is\n";
    }
    // The lines below this one come from lack_lines, which ends each with a newline, so nothing is
    // added after them.
    return "no joystick present fits the options; the first that fits is taken when it is "
           "plugged in\n" +
           lack_lines(choice, devices);
}

std::string no_stick_report(const DeviceChoice& choice, bool asked,
                            std::span<const DeviceInfo> devices) {
    if (asked) {
        return unfit_report(choice, devices);
    }
    // Here the choice is expected to be the default one, so what a device lacks is one of axes 0
    // and 1, such as "has 1 axis, no axis 1".
    return std::string(no_stick_words) + "\n" + lack_lines(choice, devices);
}

std::string swap_words(std::string_view stick_name) {
    return "the joystick in use was unplugged; another " + quoted_name(stick_name) +
           " is taken in its place";
}

}  // namespace axisprobe::live
