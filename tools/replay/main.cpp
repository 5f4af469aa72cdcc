// axisprobe-replay: runs a scenario headless on the scripted platform and writes snapshots
// and, when asked, the session's report; or compares two sessions' reports.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "harness/run.h"
#include "harness/run_output.h"
#include "harness/scenario_file.h"
#include "output_folder/output_folder.h"
#include "replay/arguments.h"
#include "replay/compare_run.h"
#include "replay/run_watch.h"
#include "report/report_feed.h"
#include "report_files/report_files.h"
#include "scenario/reader.h"
#include "system/system.h"

namespace {

using namespace axisprobe::replay;
using namespace axisprobe::harness;
using axisprobe::scenario::Scenario;
using axisprobe::scenario::ScenarioError;
using axisprobe::scenario::parse_scenario;
using axisprobe::session::OutputError;
using axisprobe::session::OutputFile;
using axisprobe::session::OutputFolder;

// --help and --version: a failure to print them is an output failure like any other.
int print(const Outcome& outcome) {
    std::cerr << outcome.standard_error << std::flush;
    const std::string& text = outcome.standard_output;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::cerr << "axisprobe-replay: cannot write to standard output: "
                  << (errno != 0 ? axisprobe::system::error_text(errno) : "write error") << "\n";
        return status_failed;
    }
    return outcome.status;
}

int replay(const Arguments& args) {
    auto text = read_scenario_file(args.scenario);
    if (const auto* error = std::get_if<ScenarioError>(&text)) {
        std::cerr << error->message << "\n";
        return status_refused;
    }
    std::string cut_line;
    auto parsed = parse_scenario(std::get<std::string>(text), args.scenario, &cut_line);
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        std::cerr << error->message << "\n";
        return status_refused;
    }
    std::get<std::string>(text) = std::string();  // the parsed scenario is all the run needs
    if (!cut_line.empty()) {
        std::cerr << cut_line << "\n";
    }
    const Scenario& scenario = std::get<Scenario>(parsed);

    RunWatch watch(scenario.end_us, args.max_real_us, axisprobe::system::is_terminal(2) ? 2 : -1);
    try {
        const OutputFolder out(args.out, replay_folder_rules());
        OutputFile events_log(out, "events.log");
        std::optional<axisprobe::report::ReportFeed> report;
        RunHooks hooks;
        hooks.snapshot = [&](const Snapshot& snap) {
            write_snapshot(out, snap);
            watch.snapshot_written();
        };
        hooks.events = [&](std::string_view line) { events_log.write(line); };
        hooks.keep_going = [&](std::int64_t now_us) { return watch.keep_going(now_us); };
        if (args.report) {
            hooks.input = &report.emplace();
        }
        const RunResult result = run_scenario(scenario, hooks);
        watch.clear();
        write_snapshot(out, result.final_screen);
        events_log.commit();
        if (report) {
            axisprobe::report::write_report(out, report->figures(result.end_time_us));
        }
        if (result.stopped) {
            std::cerr << "axisprobe-replay: " << watch.stop_reason(result.end_time_us)
                      << (report ? "; final.txt, final.png, events.log and the report show"
                                 : "; final.txt, final.png and events.log show")
                      << " the run up to there\n";
            return status_failed;
        }
        return result.exit_status;
    } catch (const OutputError& e) {
        watch.clear();
        std::cerr << "axisprobe-replay: " << e.what() << "\n";
        return status_failed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with its reason, like a full disk, rather
    // than the signal ending the tool with a cut file behind it.
    axisprobe::system::start_program(axisprobe::system::Console::own);
    try {
        const std::vector<std::string> arguments = axisprobe::system::arguments(argc, argv);
        const std::vector<std::string_view> words(arguments.begin(), arguments.end());
        auto args = read_arguments(words);
        if (const auto* outcome = std::get_if<Outcome>(&args)) {
            return print(*outcome);
        }
        const Arguments& given = std::get<Arguments>(args);
        return given.compare.empty() ? replay(given) : compare_reports(given);
    } catch (const std::bad_alloc&) {
        std::cerr << "axisprobe-replay: out of memory\n";
        return status_failed;
    } catch (const std::exception& e) {
        std::cerr << "axisprobe-replay: the run failed: " << e.what() << "\n";
        return status_failed;
    }
}
