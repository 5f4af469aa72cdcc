// The live program's report: its folder's rules, and the files written at the session's end.
#include "report_files/live_report.h"

#include "report_files/report_files.h"

namespace axisprobe::report {

namespace {

constexpr session::FolderRules rules{
    "axisprobe", live_marker_name,
    "This folder holds a report that axisprobe --report wrote; the next session given "
    "this folder replaces it.\n",
    "a report could replace", report_file_names};

}  // namespace

const session::FolderRules& live_folder_rules() { return rules; }

LiveReport::LiveReport(const std::string& dir) : folder_(dir, rules) {}

// Replaces the whole report, so anything fed in earlier is dropped; call it before the first event
// of the session.
void LiveReport::begin(std::int64_t start_day_us) {
    report_ = SessionReport(start_day_us);
}

// Only an OutputError becomes a false result with its text kept for failure(); other exceptions
// pass through to the caller.
bool LiveReport::finish(std::int64_t end_day_us) {
    try {
        write_report(folder_, report_.figures(end_day_us));
    } catch (const session::OutputError& e) {
        failure_ = e.what();
        return false;
    }
    return true;
}

// Start and end are the same instant and no read comes between.
bool LiveReport::finish_without_display() {
    begin(0);
    return finish(0);
}

}  // namespace axisprobe::report
