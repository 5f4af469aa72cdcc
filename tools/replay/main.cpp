// axisprobe-replay: runs a scenario headless on the scripted platform and writes snapshots.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "harness/run.h"
#include "harness/run_output.h"

namespace {

constexpr int status_refused = 2;
constexpr int status_failed = 1;

int usage() {
    std::cerr << "usage: axisprobe-replay SCENARIO --out DIR\n"
                 "Runs the scenario on a virtual clock and writes a .txt and a .png for every\n"
                 "snap, final.txt, final.png and events.log into DIR (created if missing).\n"
                 "Exit status: 0 the program ended, 3 the scenario's end came first,\n"
                 "2 a refused scenario or bad arguments.\n";
    return status_refused;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace axisprobe::scripted;
    std::string scenario_path;
    std::string out_dir;
    bool have_scenario = false;
    bool have_out = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out") {
            if (have_out || i + 1 >= argc) {
                return usage();
            }
            out_dir = argv[++i];
            have_out = true;
        } else if (arg == "-h" || arg == "--help") {
            return usage();
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usage();
        } else {
            if (have_scenario) {
                return usage();
            }
            scenario_path = arg;
            have_scenario = true;
        }
    }
    if (!have_scenario || !have_out || out_dir.empty() || scenario_path.empty()) {
        return usage();
    }

    std::string text;
    {
        std::error_code ec;
        std::ifstream in(scenario_path, std::ios::binary);
        if (!in || std::filesystem::is_directory(scenario_path, ec)) {
            std::cerr << "axisprobe-replay: cannot read " << scenario_path << "\n";
            return status_refused;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        if (in.bad()) {
            std::cerr << "axisprobe-replay: cannot read " << scenario_path << "\n";
            return status_refused;
        }
        text = std::move(buffer).str();
    }

    auto parsed = parse_scenario(text, scenario_path);
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        std::cerr << error->message << "\n";
        return status_refused;
    }

    try {
        const RunResult result = run_scenario(std::get<Scenario>(parsed));
        if (const std::string error = write_run_output(result, out_dir); !error.empty()) {
            std::cerr << "axisprobe-replay: " << error << "\n";
            return status_failed;
        }
        return result.exit_status;
    } catch (const std::exception& e) {
        std::cerr << "axisprobe-replay: the run failed: " << e.what() << "\n";
        return status_failed;
    }
}
