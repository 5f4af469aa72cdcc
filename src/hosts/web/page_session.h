// The page's session: what the live devices take in, told to the recorder (which writes it
// as a scenario file on the page's in-memory file system, as the desktop's does on disk)
// and to the session's report; and for the page's Report button, the report of the session
// so far and the end line that completes the recording as it stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/image.h"
#include "machine/live_devices.h"
#include "record/recorder.h"
#include "report/session_report.h"

namespace axisprobe::web {

class PageSession final : public LiveWatcher {
public:
    // The session starts at this instant on the live devices' day-time line, and its
    // recording goes to a new file at recording_path; a file that cannot be made leaves
    // the session a report without a recording, and recording_failure() says why.
    PageSession(const std::string& recording_path, std::int64_t start_day_us);
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;

    void key_taken(std::int64_t day_us, KeyString key) override;
    void axis_answered(std::int64_t day_us, int axis, std::optional<std::int16_t> count) override;
    void button_set(std::int64_t day_us, int button, bool down) override;

    // The session ended at this instant: the recording gets its end line and is closed,
    // and every report from now on is that of the whole session.
    void finish(std::int64_t end_day_us);
    bool finished() const { return end_day_us_.has_value(); }

    struct Report {
        std::string json;  // report.json
        std::string text;  // report.txt
        // report.png's picture, report::picture_width x picture_height, 4 bytes (R, G, B,
        // A) a pixel, row by row.
        std::vector<std::uint8_t> rgba;
        // What follows the recording's file as it stands to make it the session so far:
        // an end line while the session goes on, nothing once it has its own.
        std::string recording_end;
    };
    // The report of the session up to day_us (up to its end once it has ended); the
    // recording's lines so far are written out to its file first.
    Report report(std::int64_t day_us);

    // The recording's file, or empty without one.
    std::string recording_path() const;
    // The line that says why the recording could not be made or stopped early ("FILE:
    // ..."), or empty.
    std::string recording_failure() const;

private:
    std::optional<record::Recorder> recorder_;
    std::string create_failure_;
    std::string stopped_line_;
    report::SessionReport report_;
    std::optional<std::int64_t> end_day_us_;
};

// An indexed picture in the sixteen colours as RGBA bytes, row by row.
std::vector<std::uint8_t> rgba_of(const Image& picture);

}  // namespace axisprobe::web
