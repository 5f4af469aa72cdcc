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
#include "machine/device_meter.h"
#include "harness/run_output.h"
#include "harness/scenario_file.h"
#include "machine/escaped_text.h"
#include "machine/last_resort.h"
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
using axisprobe::scenario::parse_scenario;
using axisprobe::scenario::Scenario;
using axisprobe::scenario::ScenarioError;
using axisprobe::session::OutputError;
using axisprobe::session::OutputFile;
using axisprobe::session::OutputFolder;

// Every message of the tool goes to standard error through here, as it is (each line
// ending with a newline). A message that cannot be written (a terminal closed, a pipe
// whose reader has gone) is no failure of the run.
void tell(std::string_view text) {
    std::cerr << text << std::flush;
    std::cerr.clear();
}

// "axisprobe-replay: " and the words, as one line (nothing allocated: out of memory too).
void tell_line(std::string_view words) {
    std::cerr << "axisprobe-replay: " << words << "\n" << std::flush;
    std::cerr.clear();
}

// --help and --version: a failure to print them is an output failure like any other.
int print(const Outcome& outcome) {
    tell(outcome.standard_error);
    const std::string& text = outcome.standard_output;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        tell_line(std::string("cannot write to standard output: ") +
                  (errno != 0 ? axisprobe::system::error_text(errno) : "write error"));
        return status_failed;
    }
    return outcome.status;
}

// The run's input to the report (the monitor's pair) and the devices' meter (the stream).
struct InputWatchers final : axisprobe::DeviceWatcher {
    void axis_answered(std::int64_t t_us, int axis, std::optional<std::int16_t> count) override {
        if (report != nullptr) {
            report->axis_answered(t_us, axis, count);
        }
    }
    void button_set(std::int64_t t_us, int button, bool down) override {
        if (report != nullptr) {
            report->button_set(t_us, button, down);
        }
    }
    void key_taken(std::int64_t t_us, axisprobe::KeyString key) override {
        if (report != nullptr) {
            report->key_taken(t_us, key);
        }
    }
    void time_passed(std::int64_t t_us) override {
        if (report != nullptr) {
            report->time_passed(t_us);
        }
    }
    void device_taken(std::int64_t t_us, const axisprobe::StreamDevice* device) override {
        if (devices != nullptr) {
            devices->device_taken(t_us, device);
        }
    }
    void control_changed(const axisprobe::ControlChange& change) override {
        if (devices != nullptr) {
            devices->control_changed(change);
        }
    }
    axisprobe::DeviceWatcher* report = nullptr;
    axisprobe::DeviceWatcher* devices = nullptr;
};

int replay(const Arguments& args) {
    auto text = read_scenario_file(args.scenario);
    if (const auto* error = std::get_if<ScenarioError>(&text)) {
        tell(error->message + "\n");
        return status_refused;
    }
    std::string cut_line;
    auto parsed = parse_scenario(std::get<std::string>(text), args.scenario, &cut_line);
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        tell(error->message + "\n");
        return status_refused;
    }
    std::get<std::string>(text) = std::string();  // the parsed scenario is all the run needs
    if (!cut_line.empty()) {
        tell(cut_line + "\n");
    }
    const Scenario& scenario = std::get<Scenario>(parsed);
    if (const std::string refused = unbounded_refusal(scenario.end_us, args.max_real_us);
        !refused.empty()) {
        tell_line(axisprobe::escaped(args.scenario) + ": " + refused);
        return status_refused;
    }

    RunWatch watch(scenario.end_us, args.max_real_us, axisprobe::system::is_terminal(2) ? 2 : -1);
    try {
        const OutputFolder out(args.out, replay_folder_rules());
        OutputFile events_log(out, "events.log");
        std::optional<axisprobe::report::ReportFeed> report;
        std::optional<axisprobe::DeviceMeter> devices;
        InputWatchers input;
        RunHooks hooks;
        hooks.snapshot = [&](const Snapshot& snap) {
            write_snapshot(out, snap);
            watch.snapshot_written();
        };
        hooks.events = [&](std::string_view line) { events_log.write(line); };
        hooks.keep_going = [&](std::int64_t now_us) { return watch.keep_going(now_us); };
        if (args.report) {
            input.report = &report.emplace();
        }
        if (args.devices) {
            input.devices = &devices.emplace();
        }
        // The report alone is told directly, as it always was; with the devices, both.
        hooks.input = devices ? &input : input.report;
        const RunResult result = run_scenario(scenario, hooks);
        watch.clear();
        write_snapshot(out, result.final_screen);
        events_log.commit();
        if (report) {
            axisprobe::report::write_report(out, report->figures(result.end_time_us));
        }
        if (devices) {
            axisprobe::harness::write_devices(out, *devices);
        }
        if (result.stopped) {
            tell_line(watch.stop_reason(result.end_time_us) +
                      (report ? "; final.txt, final.png, events.log and the report show"
                              : "; final.txt, final.png and events.log show") +
                      " the run up to there");
            return status_failed;
        }
        return result.exit_status;
    } catch (const OutputError& e) {
        watch.clear();
        tell_line(e.what());
        // A folder another run writes into is refused like the arguments: nothing ran.
        return dynamic_cast<const axisprobe::session::FolderBusy*>(&e) != nullptr ? status_refused
                                                                                  : status_failed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with its reason, like a full disk, rather
    // than the signal ending the tool with a cut file behind it.
    axisprobe::system::start_program(axisprobe::system::Console::own);
    static_assert(status_failed == axisprobe::status_escaped_fault);
    return axisprobe::run_to_the_end(
        "axisprobe-replay", std::cerr,
        [&] {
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
                tell_line("out of memory");
                return status_failed;
            }
        },
        "the run failed");
}
