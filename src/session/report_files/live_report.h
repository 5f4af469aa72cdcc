// The live program's report folder: opened before the session shows anything, and given
// the three files when the session ends (the live session gathers the figures).
#pragma once

#include <string>
#include <string_view>

#include "output_folder/output_folder.h"
#include "report/figures.h"

namespace axisprobe::report {

// The file that marks a folder as the live program's.
inline constexpr std::string_view live_marker_name = ".axisprobe-report";

// The live program's folder rules: its marker, and the three report files, which an
// earlier session left and which are removed when the folder is opened.
const session::FolderRules& live_folder_rules();

class LiveReport {
public:
    // Opens the folder (made when missing) by the live rules. Throws session::OutputError
    // with the line that says why not and what to do (a folder of other files is refused).
    explicit LiveReport(const std::string& dir);  // a UTF-8 name

    // Writes report.json, report.txt and report.png, each whole. Empty, or the first
    // failure ("cannot write DIR/report.png: reason", the name escaped).
    std::string write(const Figures& figures);

private:
    session::OutputFolder folder_;
};

}  // namespace axisprobe::report
