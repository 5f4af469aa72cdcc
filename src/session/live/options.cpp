// The live program's options: the table, the reader, the usage and the help.
#include "live/options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "live/case_fold.h"
#include "machine/escaped_text.h"

namespace axisprobe::live {

namespace {

// Stores an option's value; says what is wrong with it, if anything.
using Apply = std::optional<std::string> (*)(Options&, std::string_view value);

// One row drives the parser, the usage and the help alike. Whether value is empty decides if
// parse_options demands an argument and in which part of the usage the option stands; apply is
// called either way, with an empty view when there is no value.
struct OptionRow {
    std::string_view name;
    std::string_view short_name;  // or empty
    std::string_view value;       // what the value is, in the usage; empty: no value
    std::string_view help;        // lines for --help, '\n' between them
    Apply apply;
};

// Numbers of joysticks, axes and buttons stop well before this.
constexpr int largest_number = 255;

bool digits(std::string_view text) {
    // Empty text is not a number, though all_of alone would accept it. The cast is needed because
    // isdigit is undefined for a negative char, which a byte of UTF-8 can be.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

bool negative_number(std::string_view text) {
    // The whole rest must be digits: "-1" is a negative number, "-1x" is not. starts_negative
    // accepts both, as it looks at the first digit only.
    return text.size() > 1 && text[0] == '-' && digits(text.substr(1));
}

// A minus and a digit: no option begins so, so such an argument after an option that
// takes a value is that value ("--joystick -1" is then told what is wrong with -1).
bool starts_negative(std::string_view text) {
    return text.size() > 1 && text[0] == '-' && digits(text.substr(1, 1));
}

// Digits of a number 0 to largest_number.
std::optional<int> number_of(std::string_view text) {
    if (!digits(text)) {
        return std::nullopt;
    }
    int n = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars reports a number too large for int through ec, and the limit turns away the rest
    // above 255. The digits were checked first, so no sign or trailing text gets this far; leading
    // zeros do, and "007" is 7.
    return read.ec == std::errc() && n <= largest_number ? std::optional<int>(n) : std::nullopt;
}

// "X,Y": two controls, each a number or one of the names.
std::optional<std::array<Control, 2>> control_pair(std::string_view value,
                                                   std::span<const std::string_view> names) {
    const std::size_t comma = value.find(',');
    // Exactly one comma must be there: "1" and "1,2,3" are both refused.
    if (comma == std::string_view::npos || value.find(',', comma + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    std::array<Control, 2> pair;
    const std::array<std::string_view, 2> parts = {value.substr(0, comma), value.substr(comma + 1)};
    for (std::size_t i = 0; i < 2; ++i) {
        // Each part is tried as a number first and as a name only then, so the two may be mixed,
        // as in "2,righty". A number above 255 fails here and then fails as a name, which refuses
        // the pair.
        if (const std::optional<int> n = number_of(parts[i])) {
            pair[i] = Control::numbered(*n);
            continue;
        }
        // The part is folded before the search, as find compares exactly and the names are in
        // lower case. The folded form is also what is stored, ready for comparing with the
        // bindings.
        const std::string name = folded(parts[i]);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            return std::nullopt;
        }
        pair[i] = Control::named(name);
    }
    return pair;
}

// Pieces joined by appending each to the first (g++ 12 at -O3 sees a false overlap in a
// string put before another).
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view piece : pieces) {
        out += piece;
    }
    return out;
}

std::optional<std::string> set_action(Options& options, Action action) {
    // The larger Action wins whatever the order of the arguments, so "--list --help" and "--help
    // --list" do the same. The order of the enumerators is thus a precedence, and moving one
    // changes what a mixed command line does.
    options.action = std::max(options.action, action);
    return std::nullopt;
}

// The order of the rows is their order in the usage and the help. The size must match the rows:
// one too large would add a row with a null apply. The lambdas capture nothing, which lets them
// stand as plain function pointers.
constexpr std::array<OptionRow, 10> rows = {{
    {"--list", "", "",
     "list every joystick SDL sees, one a line (place, name,\n"
     "axes, buttons, hats, whether it is a game controller),\n"
     "and exit",
     [](Options& o, std::string_view) { return set_action(o, Action::list); }},
    {"--joystick", "", "N|NAME",
     "use the joystick at place N of the list (0 to 255), or\n"
     "the first whose name holds NAME (in any case; not all\n"
     "digits); the one taken by place is followed when it is\n"
     "plugged in again elsewhere in the list",
     [](Options& o, std::string_view value) -> std::optional<std::string> {
         // "--joystick=" gets here with an empty value. Stored as a name part it would match any
         // device, since names_device takes an empty part as no condition.
         if (value.empty()) {
             return "--joystick: the value is empty (a number or a part of a name)";
         }
         // Text that looks like a number is a place and is not searched for as a name. So 256 and
         // -1 are refused by number_of with a message about places, while "8Bit" or "-1x" goes on
         // as a name part.
         if (digits(value) || negative_number(value)) {
             const std::optional<int> n = number_of(value);
             if (!n) {
                 return joined({"--joystick: ", in_quotes(value),
                                " is not a place in the list: places are 0 to 255"});
             }
             o.device.index = *n;
         } else {
             o.device.name_part = std::string(value);
         }
         // Set only once the value was accepted. The options for axes and buttons set it too, so
         // it tells that some part of the device choice came from the command line.
         o.device_asked = true;
         return std::nullopt;
     }},
    {"--axes", "", "X,Y",
     "its axes for X and Y: numbers as the list counts them, or\n"
     "for a game controller leftx,lefty  rightx,righty\n"
     "lefttrigger,righttrigger",
     [](Options& o, std::string_view value) -> std::optional<std::string> {
         const auto pair = control_pair(value, controller_axis_names());
         if (!pair) {
             return joined({"--axes: ", in_quotes(value),
                            " is not two axes X,Y (numbers, or names such as leftx,lefty)"});
         }
         o.device.axes = *pair;
         o.device_asked = true;
         return std::nullopt;
     }},
    {"--buttons", "", "A,B",
     "its buttons for fire buttons A and B: numbers, or for a\n"
     "game controller names such as a,b  x,y\n"
     "leftshoulder,rightshoulder",
     [](Options& o, std::string_view value) -> std::optional<std::string> {
         const auto pair = control_pair(value, controller_button_names());
         if (!pair) {
             return joined({"--buttons: ", in_quotes(value),
                            " is not two buttons A,B (numbers, or names such as a,b)"});
         }
         o.device.buttons = *pair;
         // This makes the buttons a condition in wiring_for, even when the value is the default
         // 0,1: "--buttons 0,1" turns away a stick with one button that would fit without the
         // option.
         o.device.buttons_asked = true;
         o.device_asked = true;
         return std::nullopt;
     }},
    {"--record", "", "FILE",
     "write the session to FILE as it goes, as a scenario that\n"
     "axisprobe-replay runs; FILE must not exist yet. It is\n"
     "synced to the disk every 2 s. Should a write fail (a full\n"
     "disk), the recording stops there, in whole lines, with a\n"
     "warning, and the session goes on",
     [](Options& o, std::string_view value) -> std::optional<std::string> {
         // The parser lets an empty value through, from "--record=" or from an empty argument of
         // its own, so the options that take a value refuse it themselves.
         if (value.empty()) {
             return "--record: the file's name is empty";
         }
         // The name is only copied here; whether the file exists already is not looked at while
         // parsing.
         o.record_file = std::string(value);
         return std::nullopt;
     }},
    {"--report", "", "DIR",
     "when the program ends, write the session's report into\n"
     "DIR: report.json, report.txt and report.png, from every\n"
     "axis read and button change. DIR is made for it, or is\n"
     "one it wrote a report into before (it then replaces\n"
     "that report); a folder of other files is refused",
     [](Options& o, std::string_view value) -> std::optional<std::string> {
         if (value.empty()) {
             return "--report: the folder's name is empty";
         }
         o.report_folder = std::string(value);
         return std::nullopt;
     }},
    {"--devices", "", "",
     "open the devices window beside the monitor's: every axis,\n"
     "hat and button of the joystick, its report rate and each\n"
     "axis's resolution, and keys that run its motors (F12\n"
     "opens and closes it too)",
     [](Options& o, std::string_view) -> std::optional<std::string> {
         o.devices_window = true;
         return std::nullopt;
     }},
    {"--rumble", "", "",
     "run each motor of the joystick at 25, 50 and 100 % for a\n"
     "second each, saying which runs, and exit",
     [](Options& o, std::string_view) { return set_action(o, Action::rumble); }},
    {"--help", "-h", "", "show this help and exit",
     [](Options& o, std::string_view) { return set_action(o, Action::help); }},
    {"--version", "", "", "show the version and exit",
     [](Options& o, std::string_view) { return set_action(o, Action::version); }},
}};

const OptionRow* row_named(std::string_view name) {
    for (const OptionRow& row : rows) {
        // Names must match in full, with no abbreviations. The pointer returned is into the table,
        // which lasts as long as the program.
        if (row.name == name || (!row.short_name.empty() && row.short_name == name)) {
            return &row;
        }
    }
    return nullptr;
}

// "--axes X,Y" or "-h, --help".
std::string row_title(const OptionRow& row) {
    std::string title;
    // Only a row with a short name gets the "-h, " in front; the value is then added as in the
    // usage, so that the width help_text measures covers all of it.
    if (!row.short_name.empty()) {
        title = std::string(row.short_name) + ", ";
    }
    title += row.name;
    if (!row.value.empty()) {
        title += joined({" ", row.value});
    }
    return title;
}

}  // namespace

// Arguments are read from left to right and each option is applied as it is met. The first error
// ends the reading and is returned alone, without the options stored so far.
std::variant<Options, OptionError> parse_options(std::span<const std::string_view> args) {
    Options options;
    std::vector<std::string_view> given;
    bool options_ended = false;  // by "--": what follows is no option
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Since the program takes no plain arguments, whatever follows "--" is an error, a second
        // "--" included.
        if (options_ended) {
            return OptionError{joined({"unexpected argument ", in_quotes(arg)})};
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const bool long_form = arg.substr(0, 2) == "--";
        // Only the long form is cut at '='; without one, equals is npos and substr keeps the whole
        // argument. "-h=1" therefore stays whole and is an unknown option.
        const std::string_view name = long_form ? arg.substr(0, equals) : arg;
        // A lone "-" is too short to be looked up and ends as an unknown option, while text
        // without a leading minus, or empty text, is an unexpected argument.
        const OptionRow* row = arg.size() > 1 && arg[0] == '-' ? row_named(name) : nullptr;
        if (row == nullptr) {
            if (arg.empty() || arg[0] != '-') {
                return OptionError{joined({"unexpected argument ", in_quotes(arg)})};
            }
            return OptionError{joined({"unknown option ", in_quotes(name)})};
        }
        std::string_view value;
        if (row->value.empty()) {
            // The test is for the '=' and not for what follows it, so "--list=" is refused like
            // "--list=x".
            if (long_form && equals != std::string_view::npos) {
                return OptionError{joined({row->name, " takes no value"})};
            }
        } else {
            // Only options with a value may not be repeated, as a second value would replace the
            // first unnoticed. The row's own name is recorded, so a short form would count as the
            // same option.
            if (std::find(given.begin(), given.end(), row->name) != given.end()) {
                return OptionError{joined({row->name, " is given twice"})};
            }
            given.push_back(row->name);
            if (long_form && equals != std::string_view::npos) {
                // Only the first '=' divides, so "--record=a=b" names the file "a=b".
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size() &&
                       (!args[i + 1].starts_with('-') || starts_negative(args[i + 1]))) {
                // The next argument was accepted as the value, so it is stepped over here and not
                // read again as an option. In "--record --list" it begins with a minus and no
                // digit, so --record is told it needs a value; a file named "-x" must be given
                // after '='.
                value = args[++i];
            } else {
                return OptionError{joined({row->name, " needs a value (", row->value, ")"})};
            }
        }
        // What apply returns is a complete message that already names the option, so it goes into
        // the error unchanged.
        if (std::optional<std::string> refused = row->apply(options, value)) {
            return OptionError{std::move(*refused)};
        }
    }
    return options;
}

std::string usage_text() {
    // The options with values, wrapped to fit 79 columns under the program's name.
    constexpr std::size_t columns = 79;
    const std::string_view head = "usage: axisprobe";
    std::string with_values(head);
    // Where the current line begins within with_values; the size less this is the line's width so
    // far.
    std::size_t line_start = 0;
    std::string alone = "       axisprobe";
    const char* separator = " ";
    for (const OptionRow& row : rows) {
        if (!row.value.empty()) {
            const std::string item = joined({" [", row.name, " ", row.value, "]"});
            // The item's leading space counts too. The head and the first three items come to 65
            // columns; " [--record FILE]" has 16 more, which would make 81, so it opens the second
            // line.
            if (with_values.size() - line_start + item.size() > columns) {
                with_values += "\n";
                line_start = with_values.size();
                // As many spaces as the head is long, so that the items of a new line stand under
                // those of the first.
                with_values += std::string(head.size(), ' ');
            }
            with_values += item;
        } else {
            alone += joined({separator, row.name});
            // The first option follows the program's name after a space, the later ones after a
            // bar. This line is not wrapped, so new options without a value make it longer.
            separator = " | ";
        }
    }
    return joined({with_values, "\n", alone, "\n"});
}

std::string help_text(HelpWords words) {
    // The widest title must be known before the first line is written, hence two passes over the
    // rows. It is "--joystick N|NAME" with 17 characters.
    std::size_t width = 0;
    for (const OptionRow& row : rows) {
        width = std::max(width, row_title(row).size());
    }
    std::string text = usage_text();
    text +=
        "\nShows joystick A live: both axes' counts on a cross-hair, the fire buttons, the\n"
        "sample rate; calibrates its nulls (F2) and has a help viewer (F3).\n\n";
    for (const OptionRow& row : rows) {
        const std::string title = row_title(row);
        std::string_view help = row.help;
        // Two spaces, the title and the padding come to width + 4 for each row: with a width of
        // 17, "--axes X,Y" has 10 characters and gets 9 spaces, so its help begins after 21
        // columns.
        std::string indent = joined({"  ", title, std::string(width - title.size() + 2, ' ')});
        while (!help.empty()) {
            const std::size_t end = help.find('\n');
            text += joined({indent, help.substr(0, end), "\n"});
            // The last line has no newline after it and needs its own case: npos + 1 wraps to 0,
            // so substr would give the same text again and the loop would not end.
            help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
            // Lines after the first carry no title, only blanks up to the same column.
            indent = std::string(width + 4, ' ');
        }
    }
    text +=
        "\nWithout options the first joystick with two axes and a button is used, else the\n"
        "first with two axes. A chosen joystick that is not plugged in is taken when it\n"
        "is; until then its axes do not answer, and each joystick present is named on\n"
        "standard error with what it lacks. The window's title names the joystick in use\n"
        "and its axes and buttons.\n"
        "\nA value may also follow '=' (--axes=2,3); '--' ends the options. The program\n";
    // The text above stops in the middle of a sentence, at "The program", and each branch must go
    // on from there with "ends". The split is needed as the two differ in how a session is ended
    // from outside.
    if (words == HelpWords::windows) {
        text +=
            "ends after F1 and a key, when its window is closed, and on Ctrl+C or\n"
            "Ctrl+Break in the console it was started from, or when that console is\n"
            "closed; a recording is complete then, and the report is written. Started\n"
            "without a console (from Explorer or a shortcut), it shows its messages in a\n"
            "message box.\n";
    } else {
        text +=
            "ends after F1 and a key, when its window is closed, and on SIGINT, SIGTERM or\n"
            "SIGHUP (its terminal closed); a recording is complete then, and the report is\n"
            "written. Without a graphical display it says it needs one and ends with status\n"
            "1 (a report then tells of an empty session).\n";
    }
    return text;
}

}  // namespace axisprobe::live
