// A replay's output folder: the rules it is opened with, and a snapshot's two files.
#include "harness/run_output.h"

#include <array>
#include <string>

#include "machine/devices_picture.h"
#include "picture/png_image.h"
#include "report_files/report_files.h"

namespace axisprobe::harness {

namespace {

// Turns what a run leaves behind into files in its output folder. A snapshot and the device meter
// each become a text file and a PNG, and a picture that encodes to nothing raises an OutputError
// naming the file. The names listed here go into the folder rules, which the opener of the folder
// gets from replay_folder_rules.
constexpr std::array<std::string_view, 8> stale_files = {"final.txt",
                                                         "final.png",
                                                         "events.log",
                                                         report::report_file_names[0],
                                                         report::report_file_names[1],
                                                         report::report_file_names[2],
                                                         devices_file_names[0],
                                                         devices_file_names[1]};

constexpr session::FolderRules rules{
    "axisprobe-replay", output_marker_name,
    "This folder holds the output of axisprobe-replay, which replaces its files on every "
    "run.\n",
    "a scenario could replace", stale_files};

}  // namespace

// The rules are a constant with static storage, so the reference stays valid for the whole run of
// the program.
const session::FolderRules& replay_folder_rules() { return rules; }

// The text goes out before the picture is encoded, so NAME.txt is already written when the
// encoding fails.
void write_snapshot(const session::OutputFolder& out, const Snapshot& snap) {
    out.write_file(snap.name + ".txt", snap.text);
    const auto png = session::encode_png(snap.width, snap.height, snap.picture);
    if (png.empty()) {
        throw session::OutputError("cannot write " + out.shown(snap.name + ".png") +
                                   ": the picture could not be encoded");
    }
    // The view carries the length, so zero bytes inside the PNG do not cut it short.
    out.write_file(snap.name + ".png",
                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// Without a device the text is the single no-joystick line, and the meter's other figures are not
// asked for.
std::string devices_text(const DeviceMeter& meter) {
    const StreamDevice* device = meter.device();
    if (device == nullptr) {
        return std::string(no_joystick_text) + "\n";
    }
    std::string text = "device " + device->name + "\nguid " + device->guid +
                       (device->game_controller ? "\ngame controller\n" : "\njoystick\n");
    const ReportRate rate = meter.rate();
    text += "report rate " + rate_text(rate) + ", " + std::to_string(rate.updates) + " updates\n";
    // Puts a space before a name and gives nothing for an empty one: "axis 0 X: " against "axis 0:
    // ". The index is not checked, so each name list must hold at least as many entries as the
    // device has axes or buttons.
    const auto name_of = [](const std::vector<std::string>& names, int n) {
        const std::string& name = names[static_cast<std::size_t>(n)];
        return name.empty() ? std::string() : " " + name;
    };
    for (int n = 0; n < device->axes(); ++n) {
        const AxisSeen& axis = meter.axis(n);
        text += "axis " + std::to_string(n) + name_of(device->axis_names, n) + ": " +
                resolution_text(axis);
        // An axis that has shown no value yet has no range, so its line ends after the resolution.
        // With values from -100 to 250 it goes on ", -100 to 250".
        if (axis.distinct > 0) {
            text += ", " + std::to_string(axis.low) + " to " + std::to_string(axis.high);
        }
        text += '\n';
    }
    for (int n = 0; n < device->buttons(); ++n) {
        text += "button " + std::to_string(n) + name_of(device->button_names, n) + ": " +
                std::to_string(meter.presses(n)) + " presses\n";
    }
    return text;
}

// The picture is encoded before either file is written, so a failed encoding leaves both files
// unwritten.
void write_devices(const session::OutputFolder& out, const DeviceMeter& meter) {
    const Image picture = devices_picture(meter);
    const auto png = session::encode_png(picture.width, picture.height, picture.pixels);
    if (png.empty()) {
        throw session::OutputError("cannot write " + out.shown("devices.png") +
                                   ": the picture could not be encoded");
    }
    // Index 1 is the text file and index 0 the picture, following the order in devices_file_names.
    out.write_file(std::string(devices_file_names[1]), devices_text(meter));
    out.write_file(std::string(devices_file_names[0]),
                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace axisprobe::harness
