// The live session: the stream told to the recorder and the report, and their ends.
#include "live_session/live_session.h"

#include <utility>
#include <variant>

#include "machine/escaped_text.h"

namespace axisprobe::session {

// Relays one timed stream of device events to a recorder, which writes them to a file, and to a
// report feed, which gathers figures; either may be absent. begin() gives the two the same start
// instant, the event methods pass on what each takes, and finish() or finish_without_display()
// ends them. The stored end instant doubles as the flag that the session is over, so a repeated
// ending only reports the earlier result. Failures are kept as text by source, and the query
// methods build their lines from them.
LiveSession::LiveSession(std::optional<record::Recorder> recorder, bool with_report,
                         ReportWriter write_report)
    : recorder_(std::move(recorder)), write_report_(std::move(write_report)) {
    if (with_report) {
        report_.emplace();
    }
    hear_recorder();
}

// No report writer is set here, so finish() leaves the figures unwritten and report_so_far() is
// how they are read. After a refusal recorder_ stays empty, and every later call passes it over.
LiveSession::LiveSession(const std::string& recording_path) {
    report_.emplace();
    std::variant<record::Recorder, std::string> made = record::Recorder::create(recording_path);
    if (auto* refused = std::get_if<std::string>(&made)) {
        refused_line_ = std::move(*refused);
        return;
    }
    recorder_.emplace(std::get<record::Recorder>(std::move(made)));
    hear_recorder();
}

void LiveSession::hear_recorder() {
    if (recorder_) {
        // tell_failure_ is looked up when the line arrives, not now, so a receiver set after
        // construction is still told.
        recorder_->tell_failure_to([this](const std::string& line) {
            // A deleted file told (it goes on, and is saved at the end) is no stop.
            if (!recorder_->failure().empty()) {
                stopped_line_ = line;
            }
            if (tell_failure_) {
                tell_failure_(line);
            }
        });
    }
}

void LiveSession::begin(std::int64_t start_day_us) {
    if (recorder_) {
        recorder_->begin(start_day_us);
    }
    if (report_) {
        // The constructor's feed knew no start instant; it is replaced whole, and anything it had
        // gathered is dropped.
        report_.emplace(start_day_us);
    }
}

bool LiveSession::finish(std::int64_t end_day_us) {
    if (end_day_us_) {
        return failure_lines().empty();
    }
    end_day_us_ = end_day_us;
    // Kept in a variable rather than returned at once, so that a failed recording does not keep
    // the report from being written. A session without a recorder counts as recorded.
    const bool recorded = !recorder_ || recorder_->finish(end_day_us);
    if (report_ && write_report_) {
        report_failure_ = write_report_(report_->figures(end_day_us));
    }
    return recorded && report_failure_.empty();
}

bool LiveSession::finish_without_display() {
    if (end_day_us_) {
        return failure_lines().empty();
    }
    // Zero is a real value here: it marks the session as ended, and the report below runs from 0
    // to 0.
    end_day_us_ = 0;
    const bool recorded = !recorder_ || recorder_->finish_without_display();
    if (report_) {
        report_.emplace(0);
        if (write_report_) {
            report_failure_ = write_report_(report_->figures(0));
        }
    }
    return recorded && report_failure_.empty();
}

LiveSession::SoFar LiveSession::report_so_far(std::int64_t day_us) {
    // Once ended, the stored end wins over the argument: a session ended at 5'000'000 and asked at
    // 9'000'000 still gives its figures up to 5'000'000.
    const std::int64_t end_us = end_day_us_.value_or(day_us);
    SoFar made{report_ ? report_->figures(end_us) : report::Figures{}, {}};
    if (recorder_ && !end_day_us_) {
        made.recording_end = recorder_->end_so_far(end_us);
    }
    return made;
}

std::vector<std::string> LiveSession::failure_lines() const {
    std::vector<std::string> lines;
    if (recorder_ && !recorder_->failure().empty()) {
        lines.push_back(escaped(recorder_->path()) +
                        ": the recording is incomplete: " + recorder_->failure());
    }
    if (!report_failure_.empty()) {
        lines.push_back("the report is incomplete: " + report_failure_);
    }
    return lines;
}

std::string LiveSession::recording_failure() const {
    if (!refused_line_.empty()) {
        return refused_line_;
    }
    // The line told at the stop comes first, as it also names the time of the stop. Without one,
    // only a failure found at the end is left to look for.
    if (!stopped_line_.empty() || !recorder_ || recorder_->failure().empty()) {
        return stopped_line_;
    }
    // The recorder's failure is known to be non-empty here, and failure_lines() puts the recording
    // before the report, so the first line exists and is the recording's.
    return failure_lines().front();
}

std::string LiveSession::recording_path() const {
    return recorder_ ? recorder_->path() : std::string();
}

void LiveSession::key_taken(std::int64_t day_us, KeyString key) {
    if (recorder_) {
        recorder_->key(day_us, key);
    }
}

void LiveSession::axis_answered(std::int64_t day_us, int axis, std::optional<std::int16_t> count) {
    if (report_) {
        report_->axis_answered(day_us, axis, count);
    }
    if (recorder_) {
        recorder_->axis(day_us, axis, count);
    }
}

void LiveSession::button_set(std::int64_t day_us, int button, bool down) {
    if (report_) {
        report_->button_set(day_us, button, down);
    }
    if (recorder_) {
        recorder_->button(day_us, button, down);
    }
}

void LiveSession::device_taken(std::int64_t day_us, const StreamDevice* device) {
    if (recorder_) {
        recorder_->device(day_us, device);
    }
}

void LiveSession::control_changed(const ControlChange& change) {
    if (recorder_) {
        recorder_->control(change);
    }
}

// Lines wait at most half a second: a long session does not pile up in memory, and one
// that is killed loses little.
void LiveSession::time_passed(std::int64_t day_us) {
    if (recorder_) {
        recorder_->flush_if_due(day_us);
    }
}

}  // namespace axisprobe::session
