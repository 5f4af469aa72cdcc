// The live program's report: its folder opened before the session shows anything, fed what
// the live devices take in (the stream a recording holds) and its three files written
// when the session ends. axisprobe and its end-to-end driver both write it so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/live_devices.h"
#include "output_folder/output_folder.h"
#include "report/session_report.h"

namespace axisprobe::report {

// The file that marks a folder as the live program's.
inline constexpr std::string_view live_marker_name = ".axisprobe-report";

// The live program's folder rules: its marker, and the three report files, which an
// earlier session left and which are removed when the folder is opened.
const session::FolderRules& live_folder_rules();

class LiveReport final : public LiveWatcher {
public:
    // Opens the folder (made when missing) by the live rules. Throws session::OutputError
    // with the line that says why not and what to do (a folder of other files is refused).
    explicit LiveReport(const std::string& dir);  // a UTF-8 name

    // The session starts at this instant on the live devices' day-time line.
    void begin(std::int64_t start_day_us);

    // What the live devices take in: every axis read and button change.
    void key_taken(std::int64_t /*day_us*/, KeyString /*key*/) override {}
    void axis_answered(std::int64_t day_us, int axis, std::optional<std::int16_t> count) override {
        report_.axis_read(day_us, axis, count);
    }
    void button_set(std::int64_t day_us, int button, bool down) override {
        report_.button(day_us, button, down);
    }

    // The session ended at this instant: writes report.json, report.txt and report.png,
    // each whole. False when one could not be written; failure() then says which and why.
    bool finish(std::int64_t end_day_us);
    // Instead of begin and finish, for a program that ran without a graphical display: the
    // report of an empty session, which says that nothing was read.
    bool finish_without_display();

    // The first failure ("cannot write DIR/report.png: reason", the name escaped), or empty.
    const std::string& failure() const { return failure_; }

private:
    session::OutputFolder folder_;
    SessionReport report_;
    std::string failure_;
};

}  // namespace axisprobe::report
