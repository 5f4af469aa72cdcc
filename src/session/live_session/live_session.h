// LiveSession: the one watcher of a live device stream, feeding the session's recording
// and its report, beginning and ending both.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "machine/devices.h"
#include "record/recorder.h"
#include "report/report_feed.h"

namespace axisprobe::session {

// A live session: what the live devices take in, told (on their day-time line) to the
// recorder and the report, each of which it may go without. The recorder writes its lines
// out by the stream's own times: at every device call, when due.
class LiveSession final : public DeviceWatcher {
public:
    // Writes the figures of the ended session where they go; empty, or the reason they
    // could not all be written (the line the program shows after "the report is
    // incomplete: ").
    using ReportWriter = std::function<std::string(const report::Figures&)>;

    // recorder: the recording's file, made and not yet begun, or nothing. with_report: the
    // report's figures are gathered; write_report (if any) is given them at the end.
    LiveSession(std::optional<record::Recorder> recorder, bool with_report,
                ReportWriter write_report = {});
    // A report, and a recording to a new file at recording_path; a file that cannot be made
    // leaves the session a report without a recording, and recording_failure() says why.
    explicit LiveSession(const std::string& recording_path);
    // The recorder tells this object its failures: it stays where it was made.
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Told once, at once, with the line to show when the recording stops while the
    // session goes on ("FILE: the recording stopped at T s: reason (...)").
    void tell_failure_to(std::function<void(const std::string& line)> tell) {
        tell_failure_ = std::move(tell);
    }

    // The session starts at this instant on the live devices' day-time line.
    void begin(std::int64_t start_day_us);
    // The session ended at this instant: the recording gets what waits and its end line,
    // the report is written. Only the first call does anything. False when either is not
    // whole; failure_lines() then says why.
    bool finish(std::int64_t end_day_us);
    // Instead of begin and finish, for a program that ran without a graphical display: the
    // recording of the display's refusals, and the report of an empty session.
    bool finish_without_display();
    bool finished() const { return end_day_us_.has_value(); }

    struct SoFar {
        report::Figures figures;
        // What follows the recording's file as it stands to make it the session so far: an
        // end line while the session goes on; nothing once it has its own, or without a
        // recording.
        std::string recording_end;
    };
    // The report of the session up to day_us (up to its end once it has ended); the
    // recording's lines so far are written out to its file first.
    SoFar report_so_far(std::int64_t day_us);

    // After the end: a line for each part that is not whole, "FILE: the recording is
    // incomplete: reason" (the name escaped) and "the report is incomplete: reason".
    std::vector<std::string> failure_lines() const;
    // The line that says why the recording is not whole (why it could not be made, the
    // line it stopped with, or the failure at its end), or empty.
    std::string recording_failure() const;
    // The recording's file, or empty without one.
    std::string recording_path() const;

    void key_taken(std::int64_t day_us, KeyString key) override;
    void axis_answered(std::int64_t day_us, int axis, std::optional<std::int16_t> count) override;
    void button_set(std::int64_t day_us, int button, bool down) override;
    void time_passed(std::int64_t day_us) override;
    // The device stream goes to the recording (the report reads the monitor's pair).
    void device_taken(std::int64_t day_us, const StreamDevice* device) override;
    void control_changed(const ControlChange& change) override;

private:
    // The recorder tells its stop here.
    void hear_recorder();

    std::optional<record::Recorder> recorder_;
    std::optional<report::ReportFeed> report_;
    ReportWriter write_report_;
    std::function<void(const std::string&)> tell_failure_;
    std::string refused_line_;
    std::string stopped_line_;
    std::string report_failure_;
    std::optional<std::int64_t> end_day_us_;
};

}  // namespace axisprobe::session
