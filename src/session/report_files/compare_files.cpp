// A comparison as its three files.
#include "report_files/compare_files.h"

#include <string>
#include <vector>

#include "compare/compare_json.h"
#include "compare/compare_picture.h"
#include "compare/compare_text.h"
#include "picture/png_image.h"

namespace axisprobe::report {

// Encodes the picture before the first write, so a picture that cannot be encoded throws while the
// folder still has no file of this comparison. A write that throws skips the files after it.
void write_comparison(const session::OutputFolder& folder, const compare::Comparison& c) {
    const Image picture = compare::compare_picture(c);
    const std::vector<std::uint8_t> png =
        session::encode_png(picture.width, picture.height, picture.pixels);
    if (png.empty()) {
        throw session::OutputError("cannot write " + folder.shown("compare.png") +
                                   ": the picture could not be encoded");
    }
    // The indexes follow the order of compare_file_names: 0 is the JSON, 1 the text, 2 the
    // picture.
    folder.write_file(std::string(compare_file_names[0]), compare::compare_json(c));
    folder.write_file(std::string(compare_file_names[1]), compare::compare_text(c));
    folder.write_file(std::string(compare_file_names[2]), std::string(png.begin(), png.end()));
}

}  // namespace axisprobe::report
