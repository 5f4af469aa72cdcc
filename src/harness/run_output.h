// Writing a run's files into an output folder: NAME.txt and NAME.png for every snapshot,
// final.txt, final.png and events.log.
#pragma once

#include <filesystem>
#include <string>

#include "harness/run.h"

namespace axisprobe::scripted {

// Creates the folder if missing. Returns an empty string, or what went wrong.
std::string write_run_output(const RunResult& result, const std::filesystem::path& dir);

}  // namespace axisprobe::scripted
