// The desktop's session files: opened with their refusals, and their failures told.
#include "desktop/session_files.h"

#include <memory>
#include <utility>
#include <variant>

#include "report_files/live_report.h"

namespace axisprobe::desktop {

// Turns the names asked for into one live session, and its failures at the end into a yes or no.
// open_session builds the report writer, then the recorder, and moves both into the session; a
// refusal returns before `opened` is touched. With neither name given it succeeds and leaves
// `opened` as it was, so callers must test it.
bool open_session(std::optional<session::LiveSession>& opened, const std::string& record_file,
                  const std::string& report_folder, std::string_view name, std::ostream& err) {
    session::LiveSession::ReportWriter write_report;
    if (!report_folder.empty()) {
        try {
            // Shared, so that the writer keeps the folder object alive after this function
            // returns.
            auto folder = std::make_shared<report::LiveReport>(report_folder);
            write_report = [folder](const report::Figures& figures) {
                return folder->write(figures);
            };
        } catch (const session::OutputError& refused) {
            err << name << ": --report: " << refused.what() << "\n";
            return false;
        }
    }
    std::optional<record::Recorder> recorder;
    if (!record_file.empty()) {
        std::variant<record::Recorder, std::string> made = record::Recorder::create(record_file);
        if (const auto* refused = std::get_if<std::string>(&made)) {
            err << name << ": " << *refused << "\n";
            return false;
        }
        recorder.emplace(std::get<record::Recorder>(std::move(made)));
    }
    if (!recorder && !write_report) {
        return true;
    }
    // Read before the move below, since a moved-from write_report need not tell whether it was
    // set.
    const bool with_report = static_cast<bool>(write_report);
    opened.emplace(std::move(recorder), with_report, std::move(write_report));
    // The callback holds err by reference and name as a view, so the stream and name's characters
    // must outlast its use.
    opened->tell_failure_to([&err, name](const std::string& line) {
        err << name << ": " << line << "\n" << std::flush;
    });
    return true;
}

bool session_whole(const session::LiveSession& ended, std::string_view name, std::ostream& err) {
    const std::vector<std::string> lines = ended.failure_lines();
    for (const std::string& line : lines) {
        err << name << ": " << line << "\n";
    }
    return lines.empty();
}

}  // namespace axisprobe::desktop
