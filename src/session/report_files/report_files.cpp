// A session's report as its three files.
#include "report_files/report_files.h"

#include <stdexcept>
#include <vector>

#include "picture/png_image.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"

namespace axisprobe::report {

// Renders a session's figures into three named byte strings in memory, then writes them to the
// folder as a separate step. write_report holds all three before its first write, so a picture
// that cannot be encoded stops it before any file is written.
std::array<ReportFile, 3> report_files(const Figures& f) {
    const Image picture = report_picture(f);
    const std::vector<std::uint8_t> png =
        session::encode_png(picture.width, picture.height, picture.pixels);
    if (png.empty()) {
        throw std::runtime_error("the report's picture could not be encoded");
    }
    return {ReportFile{report_file_names[0], report_json(f)},
            ReportFile{report_file_names[1], report_text(f)},
            ReportFile{report_file_names[2], std::string(png.begin(), png.end())}};
}

void write_report(const session::OutputFolder& folder, const Figures& f) {
    std::array<ReportFile, 3> files;
    try {
        files = report_files(f);
    } catch (const std::runtime_error& e) {
        // Rethrown as OutputError, so that a caller catching only that type, as LiveReport::write
        // does, also gets the encoding failure.
        throw session::OutputError("cannot write " + folder.shown("report.png") + ": " + e.what());
    }
    for (const ReportFile& file : files) {
        folder.write_file(std::string(file.name), file.bytes);
    }
}

}  // namespace axisprobe::report
