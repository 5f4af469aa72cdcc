// report.json, report.txt and report.png: a session's report as the files that the live
// program and the replay write, under their names.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "output_folder/output_folder.h"
#include "report/figures.h"

namespace axisprobe::report {

// The three files' names; no other file of a folder may take them.
inline constexpr std::array<std::string_view, 3> report_file_names = {"report.json", "report.txt",
                                                                      "report.png"};

struct ReportFile {
    std::string_view name;
    std::string bytes;
};

// The JSON, the words and the picture as a 4-bit indexed PNG, in the order of their names;
// throws std::runtime_error when the picture cannot be encoded.
std::array<ReportFile, 3> report_files(const Figures& f);

// Writes the three files into the folder, each whole; throws session::OutputError.
void write_report(const session::OutputFolder& folder, const Figures& f);

}  // namespace axisprobe::report
