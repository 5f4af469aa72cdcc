// A replay's output folder: its rules (the marker .axisprobe-replay, the files a run
// writes last) and its snapshots, NAME.txt and NAME.png.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "machine/device_meter.h"

#include "harness/run.h"
#include "output_folder/output_folder.h"

namespace axisprobe::harness {

// The file that marks a folder as the replay's, so that a later run may replace its files.
inline constexpr std::string_view output_marker_name = ".axisprobe-replay";

// A scenario names the files it makes, so only a folder made for the replay is written
// into. Opening it removes final.txt, final.png, events.log and the report's files:
// snapshots of earlier runs stay until a snap of their name replaces them.
const session::FolderRules& replay_folder_rules();

// Writes NAME.txt and NAME.png; throws session::OutputError.
void write_snapshot(const session::OutputFolder& out, const Snapshot& snap);

// The device stream's files of --devices: the devices window's picture as it stood at
// the run's end, and its figures in words (the device, the report rate, each axis's
// resolution seen and range, each button's presses).
inline constexpr std::array<std::string_view, 2> devices_file_names = {"devices.png",
                                                                       "devices.txt"};
std::string devices_text(const DeviceMeter& meter);
void write_devices(const session::OutputFolder& out, const DeviceMeter& meter);

}  // namespace axisprobe::harness
