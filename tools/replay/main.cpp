// axisprobe-replay: runs a scenario headless on the scripted platform and writes snapshots.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "harness/run.h"
#include "harness/run_output.h"
#include "harness/scenario.h"

namespace {

// The exit statuses; 0 and 3 are the run's own (the program ended, the scenario's end
// came first).
constexpr int status_output_failed = 1;
constexpr int status_refused = 2;

constexpr std::string_view usage_line = "usage: axisprobe-replay SCENARIO --out DIR\n";

constexpr std::string_view help_text =
    "Runs AXISPROBE on a virtual clock with scripted devices, as SCENARIO says, and\n"
    "writes into DIR (made if missing) NAME.txt and NAME.png for every snap of the\n"
    "scenario, final.txt and final.png (the screen when the run ended) and events.log.\n"
    "\n"
    "  --out DIR, --out=DIR  the output folder\n"
    "  -h, --help            show this help and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "Exit status: 0 the program ended by itself, 3 the scenario's end came first,\n"
    "1 an output file could not be written (or memory ran out), 2 bad arguments or a\n"
    "scenario that could not be read or was refused.\n";

int usage_error(const std::string& what) {
    std::cerr << "axisprobe-replay: " << what << "\n"
              << usage_line << "Try 'axisprobe-replay --help' for more.\n";
    return status_refused;
}

// --help and --version: a failure to print them is an output failure like any other.
int print(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::cerr << "axisprobe-replay: cannot write to standard output: "
                  << (errno != 0 ? std::strerror(errno) : "write error") << "\n";
        return status_output_failed;
    }
    return 0;
}

struct Arguments {
    std::string scenario;
    std::optional<std::string> out;
};

// The arguments, or the exit status when they are refused or --help or --version is done.
std::variant<Arguments, int> read_arguments(int argc, char** argv) {
    Arguments args;
    bool have_scenario = false;
    bool options_done = false;
    const auto set_out = [&](std::string dir) -> std::optional<int> {
        if (args.out) {
            return usage_error("--out is given twice");
        }
        if (dir.empty()) {
            return usage_error("the output folder's name is empty");
        }
        args.out = std::move(dir);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::optional<int> refused;
        if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
            if (have_scenario) {
                return usage_error("one scenario at a time: '" + args.scenario + "' and '" +
                                   std::string(arg) + "' were given");
            }
            if (arg.empty()) {
                return usage_error("the scenario's name is empty");
            }
            args.scenario = arg;
            have_scenario = true;
        } else if (arg == "--") {
            options_done = true;
        } else if (arg == "-h" || arg == "--help") {
            std::string text(usage_line);
            text += help_text;
            return print(text);
        } else if (arg == "--version") {
            return print("axisprobe-replay " AXISPROBE_VERSION "\n");
        } else if (arg == "--out") {
            if (i + 1 >= argc) {
                return usage_error("--out needs the output folder after it");
            }
            refused = set_out(argv[++i]);
        } else if (arg.substr(0, 6) == "--out=") {
            refused = set_out(std::string(arg.substr(6)));
        } else {
            return usage_error("unknown option '" + std::string(arg) + "'");
        }
        if (refused) {
            return *refused;
        }
    }
    if (!have_scenario) {
        return usage_error("no scenario given");
    }
    if (!args.out) {
        return usage_error("no output folder given (--out DIR)");
    }
    return args;
}

int replay(const Arguments& args) {
    using namespace axisprobe::scripted;
    auto text = read_scenario_file(args.scenario);
    if (const auto* error = std::get_if<ScenarioError>(&text)) {
        std::cerr << error->message << "\n";
        return status_refused;
    }
    auto parsed = parse_scenario(std::get<std::string>(text), args.scenario);
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        std::cerr << error->message << "\n";
        return status_refused;
    }
    std::get<std::string>(text) = std::string();  // the parsed scenario is all the run needs

    try {
        const OutputFolder out(*args.out);
        const RunResult result = run_scenario(
            std::get<Scenario>(parsed), [&](const Snapshot& snap) { out.write_snapshot(snap); });
        out.write_run_end(result);
        return result.exit_status;
    } catch (const OutputError& e) {
        std::cerr << "axisprobe-replay: " << e.what() << "\n";
        return status_output_failed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        auto args = read_arguments(argc, argv);
        if (const int* status = std::get_if<int>(&args)) {
            return *status;
        }
        return replay(std::get<Arguments>(args));
    } catch (const std::bad_alloc&) {
        std::cerr << "axisprobe-replay: out of memory\n";
        return status_output_failed;
    } catch (const std::exception& e) {
        std::cerr << "axisprobe-replay: the run failed: " << e.what() << "\n";
        return status_output_failed;
    }
}
