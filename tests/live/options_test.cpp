// The live program's command line: what each option stores, and every refusal's line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "live/options.h"

namespace axisprobe::live {
namespace {

using Args = std::vector<std::string_view>;

// Spells out the result type: parse_options gives either a whole Options or one OptionError, so a
// refused command line leaves no half-filled Options behind.
std::variant<Options, OptionError> parse(const Args& args) { return parse_options(args); }

// Starts from the default Options and applies one change, so an expected value lists just the
// fields that differ. The parameter is a function pointer, to which the lambdas convert only while
// they capture nothing.
Options with(void (*change)(Options&)) {
    Options options;
    change(options);
    return options;
}

TEST(Options, EachOptionStoresWhatItSays) {
    struct Case {
        Args args;
        Options expected;
    };
    // The action goes by rank and not by the order of the arguments: help beats version, version
    // beats list, and list beats rumble. The options that choose a device also set device_asked,
    // while --record, --report and --devices leave it false.
    const std::vector<Case> cases = {
        {{}, Options{}},
        {{"--list"}, with([](Options& o) { o.action = Action::list; })},
        {{"--help"}, with([](Options& o) { o.action = Action::help; })},
        {{"-h"}, with([](Options& o) { o.action = Action::help; })},
        {{"--version"}, with([](Options& o) { o.action = Action::version; })},
        {{"--devices"}, with([](Options& o) { o.devices_window = true; })},
        {{"--rumble", "--joystick", "pad"}, with([](Options& o) {
             o.action = Action::rumble;
             o.device.name_part = "pad";
             o.device_asked = true;
         })},
        {{"--rumble", "--list"}, with([](Options& o) { o.action = Action::list; })},
        // Help wins over everything, the version over the list.
        {{"--list", "--help", "--version"}, with([](Options& o) { o.action = Action::help; })},
        {{"--version", "--list"}, with([](Options& o) { o.action = Action::version; })},
        {{"--joystick", "2"}, with([](Options& o) {
             // Digits alone are a place in the list and are stored in index; a value such as pad
             // or 2x is stored in name_part instead.
             o.device.index = 2;
             o.device_asked = true;
         })},
        {{"--joystick=Logitech Extreme"}, with([](Options& o) {
             o.device.name_part = "Logitech Extreme";
             o.device_asked = true;
         })},
        {{"--joystick", "255"}, with([](Options& o) {
             o.device.index = 255;
             o.device_asked = true;
         })},
        {{"--joystick", "007"}, with([](Options& o) {
             // Leading zeros do not make a name of it: the value is still 7.
             o.device.index = 7;
             o.device_asked = true;
         })},
        {{"--joystick=-x"}, with([](Options& o) {
             // The form with = takes what follows as it stands, so a name may begin with a dash.
             // Here -x is a part of a name, while -0 in the same position is refused as a number
             // that is no place.
             o.device.name_part = "-x";
             o.device_asked = true;
         })},
        {{"--joystick", "2x"}, with([](Options& o) {
             o.device.name_part = "2x";
             o.device_asked = true;
         })},
        {{"--axes", "3,4"}, with([](Options& o) {
             o.device.axes = {Control::numbered(3), Control::numbered(4)};
             o.device_asked = true;
         })},
        {{"--axes=RightX,righty"}, with([](Options& o) {
             // Names are stored folded to small letters, so RightX and rightx give equal Options.
             o.device.axes = {Control::named("rightx"), Control::named("righty")};
             o.device_asked = true;
         })},
        {{"--axes", "lefttrigger,5"}, with([](Options& o) {
             // The two halves are read on their own: a name and a number may stand in one pair.
             o.device.axes = {Control::named("lefttrigger"), Control::numbered(5)};
             o.device_asked = true;
         })},
        {{"--buttons", "7,0"}, with([](Options& o) {
             o.device.buttons = {Control::numbered(7), Control::numbered(0)};
             // --buttons sets this flag and --axes does not. A device that lacks buttons can still
             // fit while the flag is false, but not once the missing ones were asked for.
             o.device.buttons_asked = true;
             o.device_asked = true;
         })},
        // Control names fold as device names do: the long s is an s.
        {{"--buttons", "\u017Ftart,B"}, with([](Options& o) {
             o.device.buttons = {Control::named("start"), Control::named("b")};
             o.device.buttons_asked = true;
             o.device_asked = true;
         })},
        // A negative number after an option is its value (no option begins so).
        {{"--record", "-1.scn"}, with([](Options& o) { o.record_file = "-1.scn"; })},
        {{"--buttons", "leftshoulder,RIGHTSHOULDER"}, with([](Options& o) {
             o.device.buttons = {Control::named("leftshoulder"), Control::named("rightshoulder")};
             o.device.buttons_asked = true;
             o.device_asked = true;
         })},
        {{"--record", "worn.scn"}, with([](Options& o) { o.record_file = "worn.scn"; })},
        {{"--record=-odd name.scn"}, with([](Options& o) { o.record_file = "-odd name.scn"; })},
        // "--" ends the options; there is nothing after it to take.
        {{"--"}, Options{}},
        {{"--list", "--"}, with([](Options& o) { o.action = Action::list; })},
        {{"--record=--"}, with([](Options& o) { o.record_file = "--"; })},
        {{"--report", "worn"}, with([](Options& o) { o.report_folder = "worn"; })},
        {{"--report=-odd folder"}, with([](Options& o) { o.report_folder = "-odd folder"; })},
        {{"--report", "-1"}, with([](Options& o) { o.report_folder = "-1"; })},
        // A recording and a report of one session, in either order; the same name for
        // both is the recorder's to refuse when the folder is there.
        {{"--report", "r", "--record", "s.scn"}, with([](Options& o) {
             // Both names are kept side by side, and neither touches the device choice, so
             // device_asked stays false.
             o.report_folder = "r";
             o.record_file = "s.scn";
         })},
        {{"--record=x", "--report=x"}, with([](Options& o) {
             o.report_folder = "x";
             o.record_file = "x";
         })},
        {{"--list", "--joystick", "pad"}, with([](Options& o) {
             o.action = Action::list;
             o.device.name_part = "pad";
             o.device_asked = true;
         })},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string_view arg : c.args) {
            shown += std::string(arg) + " ";
        }
        const auto parsed = parse(c.args);
        // The message after << is built only when the check fails, and then the variant does hold
        // an OptionError. ASSERT leaves the test at that point, so the std::get<Options> below
        // cannot throw.
        ASSERT_TRUE(std::holds_alternative<Options>(parsed))
            << shown << ": " << std::get<OptionError>(parsed).message;
        // Compares the whole Options, so a case also fails when an option changes a field beyond
        // those it lists.
        EXPECT_EQ(std::get<Options>(parsed), c.expected) << shown;
    }
}

TEST(Options, EveryRefusalIsOneLineThatNamesTheArgument) {
    struct Case {
        Args args;
        const char* message;
    };
    // An unknown option is named up to its =, so "--frobnicate=3" is reported without the 3. Where
    // a value is due, another option's name counts as a missing value, but -1 counts as the value
    // and is then judged. The bytes c2 9b are valid UTF-8 for a control character, so they are
    // escaped although they decode. That literal is split after \x9b because the digit 1 would
    // otherwise join the hex escape.
    const std::vector<Case> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--frobnicate=3"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-"}, "unknown option '-'"},
        {{"---"}, "unknown option '---'"},
        {{"--", "--list"}, "unexpected argument '--list'"},
        {{"--", "--"}, "unexpected argument '--'"},
        {{"--", ""}, "unexpected argument ''"},
        {{"--record", "--"}, "--record needs a value (FILE)"},
        // Outside text is shown escaped, never raw to the terminal.
        {{"--fr\x1b[2Job"}, "unknown option '--fr\\x1b[2Job'"},
        {{"--fr\x1bob=\x07"}, "unknown option '--fr\\x1bob'"},
        {{"a\rb\xff"}, "unexpected argument 'a\\x0db\\xff'"},
        {{"--", "\x1b]0;title\x07"}, "unexpected argument '\\x1b]0;title\\x07'"},
        {{"--axes=\xc2\x9b"
          "1,2"},
         "--axes: '\\xc2\\x9b"
         "1,2' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"joystick"}, "unexpected argument 'joystick'"},
        {{""}, "unexpected argument ''"},
        {{"--list=yes"}, "--list takes no value"},
        {{"--joystick"}, "--joystick needs a value (N|NAME)"},
        {{"--joystick", "--axes", "0,1"}, "--joystick needs a value (N|NAME)"},
        {{"--joystick="}, "--joystick: the value is empty (a number or a part of a name)"},
        {{"--joystick", "1", "--joystick", "2"}, "--joystick is given twice"},
        // A number is a place, never a part of a name; places are 0 to 255.
        {{"--joystick", "256"},
         "--joystick: '256' is not a place in the list: places are 0 to 255"},
        {{"--joystick", "99999999999999999999"},
         "--joystick: '99999999999999999999' is not a place in the list: places are 0 to 255"},
        {{"--joystick", "-1"}, "--joystick: '-1' is not a place in the list: places are 0 to 255"},
        {{"--joystick=-0"}, "--joystick: '-0' is not a place in the list: places are 0 to 255"},
        {{"--axes", "-1,2"},
         "--axes: '-1,2' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--axes"}, "--axes needs a value (X,Y)"},
        {{"--axes", "1"},
         "--axes: '1' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--axes", "1,2,3"},
         "--axes: '1,2,3' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--axes", "1,"},
         "--axes: '1,' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--axes=-1,2"},
         "--axes: '-1,2' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--axes", "256,0"},
         "--axes: '256,0' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--axes", "a,b"},
         "--axes: 'a,b' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--axes", " 1,2"},
         "--axes: ' 1,2' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--buttons", "leftx,lefty"},
         "--buttons: 'leftx,lefty' is not two buttons A,B (numbers, or names such as a,b)"},
        {{"--buttons", "1"},
         "--buttons: '1' is not two buttons A,B (numbers, or names such as a,b)"},
        {{"--record"}, "--record needs a value (FILE)"},
        {{"--record="}, "--record: the file's name is empty"},
        {{"--record", "a.scn", "--record", "b.scn"}, "--record is given twice"},
        {{"--report"}, "--report needs a value (DIR)"},
        {{"--report", "--record", "s.scn"}, "--report needs a value (DIR)"},
        {{"--report="}, "--report: the folder's name is empty"},
        {{"--report", ""}, "--report: the folder's name is empty"},
        {{"--report", "a", "--report=a"}, "--report is given twice"},
        {{"--report", "a", "b"}, "unexpected argument 'b'"},
        // The first fault is the one named.
        {{"--axes", "x", "--frobnicate"},
         "--axes: 'x' is not two axes X,Y (numbers, or names such as leftx,lefty)"},
        {{"--help", "--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<OptionError>(parsed)) << c.message;
        const std::string& message = std::get<OptionError>(parsed).message;
        EXPECT_EQ(message, c.message);
        // The message is meant to be printed as one line, and a line break carried over from an
        // argument would split it.
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.message;
    }
}

TEST(Options, TheHelpAndTheUsageShowEveryOption) {
    const std::string usage = usage_text();
    // Both wordings are checked on whichever system runs the test, so a slip in the Windows text
    // shows on a POSIX build too.
    for (const HelpWords words : {HelpWords::posix, HelpWords::windows}) {
        const std::string help = help_text(words);
        // The help must open with the usage text, character for character. A help shorter than the
        // usage fails here as well, since substr then returns less.
        EXPECT_EQ(help.substr(0, usage.size()), usage);
        for (const char* option :
             {"--list", "--joystick N|NAME", "--axes X,Y", "--buttons A,B", "--record FILE",
              "--report DIR", "--devices", "--rumble", "--help", "--version"}) {
            EXPECT_NE(usage.find(option), std::string::npos) << option;
            EXPECT_NE(help.find(option), std::string::npos) << option;
        }
        // Every line fits a terminal of 80 columns.
        std::size_t start = 0;
        // end is the next newline and start moves just past it, so a text that ends in a newline
        // brings start to help.size() and ends the loop. Lengths are counted in bytes, which equal
        // columns as long as the help is plain ASCII. The limit of 79 leaves the last column free.
        while (start < help.size()) {
            const std::size_t end = help.find('\n', start);
            EXPECT_LE(end - start, 79U) << help.substr(start, end - start);
            start = end + 1;
        }
    }
}

// Each system's words for how the program ends: a Windows user has no SIGHUP and always a
// display, a POSIX one no Ctrl+Break.
TEST(Options, TheHelpSpeaksOfTheSystemItRunsOn) {
    const std::string posix = help_text(HelpWords::posix);
    const std::string windows = help_text(HelpWords::windows);
    // The words of one system must be in its own text and absent from the other. Since both texts
    // open with the same usage, the usage can hold none of these eight words. The search minds
    // case, so "Terminal" would not count as "terminal".
    for (const char* word : {"SIGINT", "SIGHUP", "terminal", "graphical display"}) {
        EXPECT_NE(posix.find(word), std::string::npos) << word;
        EXPECT_EQ(windows.find(word), std::string::npos) << word;
    }
    for (const char* word : {"Ctrl+C", "Ctrl+Break", "console", "message box"}) {
        EXPECT_NE(windows.find(word), std::string::npos) << word;
        EXPECT_EQ(posix.find(word), std::string::npos) << word;
    }
    // The default argument must agree with this_system, which the calls with a fixed value above
    // do not show.
    EXPECT_EQ(help_text(), help_text(this_system));
}

}  // namespace
}  // namespace axisprobe::live
