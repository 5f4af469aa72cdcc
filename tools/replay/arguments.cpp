// The replay tool's options, usage errors, --help and --version. Every argument quoted in
// a message is escaped, so that a name cannot drive the terminal that shows it.
#include "replay/arguments.h"

#include "machine/escaped_text.h"
#include "scenario/reader.h"

namespace axisprobe::replay {

namespace {

// Printed in two places, ahead of the help on standard output and after a usage error's message on
// standard error. Other text follows directly both times, so it has to end with its own newline.
constexpr std::string_view usage_line =
    "usage: axisprobe-replay SCENARIO --out DIR [--report] [--devices] [--max-seconds N]\n"
    "       axisprobe-replay --compare BEFORE AFTER --out DIR\n";

// Nothing ties this text to the parsing: a new or changed option needs its branch in
// read_arguments and its lines here and in usage_line. The exit statuses 1 and 2 described at the
// end are status_failed and status_refused.
constexpr std::string_view help_text =
    "Runs AXISPROBE on a virtual clock with scripted devices, as SCENARIO says, and\n"
    "writes into DIR NAME.txt and NAME.png for every snap of the scenario, final.txt\n"
    "and final.png (the screen when the run ended), events.log and, with --report,\n"
    "the session's report. Each file is written whole under a temporary name and then\n"
    "renamed into place.\n"
    "\n"
    "DIR is made if missing. A folder that holds other files is refused; one that\n"
    "axisprobe-replay wrote into before (it leaves a file .axisprobe-replay there) is\n"
    "used again, its last final.txt, final.png, events.log and report files removed\n"
    "first.\n"
    "\n"
    "A last line without its newline (a recording cut short) is dropped with a warning.\n"
    "Without an end line the run ends a second after the last event, and not before\n"
    "600 s, so the recording of a killed session replays to its end.\n"
    "\n"
    "  --out DIR, --out=DIR   the output folder\n"
    "  --report               also write the session's report, from every axis read and\n"
    "                         button change of the run: report.json (the figures),\n"
    "                         report.txt (what each says of the stick), report.png (the\n"
    "                         same at a glance)\n"
    "  --devices              also write the device stream's files: devices.png (the\n"
    "                         devices window at the run's end) and devices.txt (the\n"
    "                         report rate, each axis's resolution seen, the buttons)\n"
    "  --compare BEFORE AFTER in place of a scenario: two sessions side by side, each\n"
    "                         a report.json or a recording (whose report is made from\n"
    "                         a run of it); writes compare.json, compare.txt and\n"
    "                         compare.png, every figure and verdict of both with what\n"
    "                         got better, worse or stayed the same, and removes only\n"
    "                         the compare files of an earlier run\n"
    "  --max-seconds N        stop the run after N seconds of real time (exit status 1;\n"
    "                         the files written stay whole, the final screen among them);\n"
    "                         without it a run whose end is more than a day of scenario\n"
    "                         time away is refused\n"
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and exit\n"
    "  --                     what follows is the scenario even if it starts with '-'\n"
    "\n"
    "A run of more than two seconds shows how far it has got on standard error, when\n"
    "that is a terminal.\n"
    "\n"
    "Exit status: 0 the program ended by itself, 3 the scenario's end came first,\n"
    "1 an output file could not be written, the output folder was refused, the run was\n"
    "stopped by --max-seconds or memory ran out, 2 bad arguments, a scenario that\n"
    "could not be read or was refused, or an output folder that another run is\n"
    "writing into (with --compare: 0 the files were written, 2 a file that is\n"
    "neither a report.json nor a recording).\n";

// Hands the message back as an Outcome with standard output left empty. The text of what goes in
// unchanged, so callers pass anything taken from the command line through in_quotes first.
Outcome usage_error(const std::string& what) {
    return {status_refused, "",
            "axisprobe-replay: " + what + "\n" + std::string(usage_line) +
                "Try 'axisprobe-replay --help' for more.\n"};
}

// Whether args[i] is OPTION, as "OPTION VALUE" (i then moves past VALUE) or as
// "OPTION=VALUE"; value is left empty when nothing follows OPTION.
bool is_option(std::span<const std::string_view> args, std::size_t& i, std::string_view option,
               std::optional<std::string_view>& value) {
    const std::string_view arg = args[i];
    if (arg == option) {
        // The next argument is taken whatever it looks like: "--out --report" gives the value
        // "--report", which is then not read as an option.
        if (i + 1 < args.size()) {
            value = args[++i];
        }
        return true;
    }
    // The size has to be strictly greater, or arg[option.size()] would read past the end. The '='
    // test keeps a longer name from matching: "--output" starts with "--out" but has 'p' at index
    // 5.
    if (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
        arg[option.size()] == '=') {
        // "--out=" gives a value that is present but empty, which callers can tell from no value
        // at all.
        value = arg.substr(option.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

// One pass from left to right that returns at the first problem, then the checks between options,
// which wait for the end so that options may come in any order. On success out is not empty, and
// either scenario is set and compare is empty, or compare holds exactly two names and scenario is
// empty.
std::variant<Arguments, Outcome> read_arguments(std::span<const std::string_view> args) {
    Arguments read;
    bool have_scenario = false;
    bool have_out = false;
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The empty test has to come before arg[0]. A lone "-" counts as a scenario name, and
        // after "--" so does everything, a second "--" included.
        if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
            if (have_scenario) {
                return usage_error("one scenario at a time: " + in_quotes(read.scenario) + " and " +
                                   in_quotes(arg) + " were given");
            }
            if (arg.empty()) {
                return usage_error("the scenario's name is empty");
            }
            read.scenario = arg;
            have_scenario = true;
        } else if (arg == "--") {
            options_done = true;
        } else if (arg == "-h" || arg == "--help") {
            // Returns at once, so arguments after --help go unread, while a mistake before it has
            // already been reported instead.
            return Outcome{0, std::string(usage_line) + std::string(help_text), ""};
        } else if (arg == "--version") {
            return Outcome{0, "axisprobe-replay " AXISPROBE_VERSION "\n", ""};
        } else if (std::optional<std::string_view> out; is_option(args, i, "--out", out)) {
            // No value means --out was the last argument; "--out=" gets past this and is refused
            // below as an empty name.
            if (!out) {
                return usage_error("--out needs the output folder after it");
            }
            if (have_out) {
                return usage_error("--out is given twice");
            }
            if (out->empty()) {
                return usage_error("the output folder's name is empty");
            }
            read.out = *out;
            have_out = true;
        } else if (arg == "--devices") {
            // The flag doubles as the record that the option was seen, so no separate variable is
            // needed as for --out.
            if (read.devices) {
                return usage_error("--devices is given twice");
            }
            read.devices = true;
        } else if (arg == "--compare") {
            if (!read.compare.empty()) {
                return usage_error("--compare is given twice");
            }
            // An option in a report's place is taken as a report missing (./--x names a
            // file of that name).
            if (i + 2 >= args.size() || args[i + 1].starts_with("--") ||
                args[i + 2].starts_with("--")) {
                // The size test runs first, so both names exist before they are looked at: with
                // --compare at index 0 and two names, 2 >= 3 is false. A single dash is let
                // through, so "-a.json" is a valid name.
                return usage_error("--compare needs two reports after it, BEFORE and AFTER");
            }
            for (const std::string_view name : {args[i + 1], args[i + 2]}) {
                if (name.empty()) {
                    return usage_error("a report's name is empty");
                }
                read.compare.emplace_back(name);
            }
            // Steps over both names, and the loop's own ++i over --compare; otherwise the names
            // would be read again as scenarios.
            i += 2;
        } else if (arg == "--report") {
            if (read.report) {
                return usage_error("--report is given twice");
            }
            read.report = true;
        } else if (std::optional<std::string_view> max; is_option(args, i, "--max-seconds", max)) {
            if (!max) {
                return usage_error("--max-seconds needs a number of seconds after it");
            }
            if (read.max_real_us) {
                return usage_error("--max-seconds is given twice");
            }
            const auto us = scenario::parse_time_us(*max);
            // Zero is refused along with text that does not parse, so max_real_us, when set, is
            // never 0.
            if (!us || *us == 0) {
                return usage_error(
                    "--max-seconds takes seconds above 0 with up to six decimals, not " +
                    in_quotes(*max));
            }
            read.max_real_us = *us;
        } else {
            // Also reached by a value given to an option that takes none, such as "--report=x",
            // since those are compared whole.
            return usage_error("unknown option " + in_quotes(arg));
        }
    }
    if (!read.compare.empty()) {
        if (have_scenario) {
            return usage_error("--compare takes no scenario, but " + in_quotes(read.scenario) +
                               " was given");
        }
        // When several are given, one is named, in the fixed order below: "--max-seconds 5
        // --report" complains of --report. The last name needs no test of its own, as this
        // condition leaves nothing else.
        if (read.report || read.devices || read.max_real_us) {
            return usage_error(std::string(read.report    ? "--report"
                                           : read.devices ? "--devices"
                                                          : "--max-seconds") +
                               " is for a scenario's run, not --compare");
        }
    } else if (!have_scenario) {
        return usage_error("no scenario given");
    }
    // Asked of both kinds of run, since a comparison writes files too.
    if (!have_out) {
        return usage_error("no output folder given (--out DIR)");
    }
    return read;
}

}  // namespace axisprobe::replay
