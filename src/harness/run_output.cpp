// A replay's output folder: the rules it is opened with, and a snapshot's two files.
#include "harness/run_output.h"

#include <array>
#include <string>

#include "picture/png_image.h"
#include "report_files/report_files.h"

namespace axisprobe::harness {

namespace {

// The three report names come from the report's own list, so a name changed there is followed
// here. Snapshot names are not listed, since each scenario chooses its own.
constexpr std::array<std::string_view, 6> stale_files = {
    "final.txt", "final.png", "events.log",
    report::report_file_names[0], report::report_file_names[1], report::report_file_names[2]};

constexpr session::FolderRules rules{
    "axisprobe-replay", output_marker_name,
    "This folder holds the output of axisprobe-replay, which replaces its files on every "
    "run.\n",
    "a scenario could replace", stale_files};

}  // namespace

const session::FolderRules& replay_folder_rules() { return rules; }

// The text goes out before the picture is encoded, so a failed encoding leaves NAME.txt behind
// without its NAME.png.
void write_snapshot(const session::OutputFolder& out, const Snapshot& snap) {
    out.write_file(snap.name + ".txt", snap.text);
    const auto png = session::encode_png(snap.width, snap.height, snap.picture);
    if (png.empty()) {
        throw session::OutputError("cannot write " + out.shown(snap.name + ".png") +
                                   ": the picture could not be encoded");
    }
    // PNG data holds zero bytes, so the view is given its length instead of relying on a
    // terminator.
    out.write_file(snap.name + ".png",
                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace axisprobe::harness
