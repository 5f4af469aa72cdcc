// The compare run: each input read whole; a text that opens with '{' is a report.json, any
// other a recording, replayed with a report feed and its report.json made in memory, so
// that both kinds are compared from the same JSON.
#include "replay/compare_run.h"

#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "compare/comparison.h"
#include "harness/run.h"
#include "harness/run_output.h"
#include "harness/scenario_file.h"
#include "machine/escaped_text.h"
#include "output_folder/output_folder.h"
#include "report/report_feed.h"
#include "report/report_json.h"
#include "report_files/compare_files.h"
#include "scenario/reader.h"

namespace axisprobe::replay {

namespace {

// The replay's own folder (its marker), of which a compare replaces only its own files:
// the reports compared may lie in it.
constexpr session::FolderRules compare_rules{
    "axisprobe-replay", harness::output_marker_name,
    "This folder holds the output of axisprobe-replay, which replaces its files on every "
    "run.\n",
    "a comparison could replace", report::compare_file_names};

bool opens_as_json(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{';
}

// The report, or the refusal's line.
std::variant<compare::Report, std::string> load(const std::string& name) {
    auto text = harness::read_scenario_file(name);
    if (const auto* error = std::get_if<scenario::ScenarioError>(&text)) {
        return error->message;
    }
    std::string& bytes = std::get<std::string>(text);
    if (opens_as_json(bytes)) {
        auto report = compare::read_report(name, bytes);
        if (auto* why = std::get_if<std::string>(&report)) {
            return escaped(name) + ": " + *why;
        }
        return std::get<compare::Report>(std::move(report));
    }
    std::string cut_line;
    auto parsed = scenario::parse_scenario(bytes, name, &cut_line);
    if (const auto* error = std::get_if<scenario::ScenarioError>(&parsed)) {
        return escaped(name) + ": neither a report.json nor a recording: " + error->message;
    }
    bytes = std::string();
    if (!cut_line.empty()) {
        std::cerr << cut_line << "\n";
    }
    report::ReportFeed feed;
    harness::RunHooks hooks;
    hooks.snapshot = [](const harness::Snapshot&) {};
    hooks.events = [](std::string_view) {};
    hooks.input = &feed;
    const harness::RunResult run =
        harness::run_scenario(std::get<scenario::Scenario>(parsed), hooks);
    auto report = compare::read_report(name, report::report_json(feed.figures(run.end_time_us)));
    if (auto* why = std::get_if<std::string>(&report)) {
        return escaped(name) + ": its report could not be read back: " + *why;
    }
    return std::get<compare::Report>(std::move(report));
}

}  // namespace

int compare_reports(const Arguments& args) {
    std::optional<compare::Report> reports[2];
    for (std::size_t i = 0; i < 2; ++i) {
        auto loaded = load(args.compare[i]);
        if (const auto* why = std::get_if<std::string>(&loaded)) {
            std::cerr << "axisprobe-replay: " << (i == 0 ? "BEFORE " : "AFTER ") << *why << "\n";
            return status_refused;
        }
        reports[i] = std::get<compare::Report>(std::move(loaded));
    }
    try {
        const session::OutputFolder out(args.out, compare_rules);
        report::write_comparison(out, compare::compare(*reports[0], *reports[1]));
    } catch (const session::OutputError& e) {
        std::cerr << "axisprobe-replay: " << e.what() << "\n";
        return status_failed;
    }
    return 0;
}

}  // namespace axisprobe::replay
