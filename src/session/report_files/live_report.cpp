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

std::string LiveReport::write(const Figures& figures) {
    try {
        write_report(folder_, figures);
    } catch (const session::OutputError& e) {
        return e.what();
    }
    return {};
}

}  // namespace axisprobe::report
