// The output folder of a run: NAME.txt and NAME.png for every snapshot, final.txt,
// final.png and events.log, each file created inside the folder, never through a link.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "harness/run.h"

namespace axisprobe::scripted {

// What could not be written, and the system's reason: "cannot write DIR/x.txt: reason".
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OutputFolder {
public:
    // Creates the folder (and its parents) if missing, opens it and checks that files can
    // be made in it; throws OutputError.
    explicit OutputFolder(std::filesystem::path dir);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Writes NAME.txt and NAME.png; throws OutputError.
    void write_snapshot(const Snapshot& snap) const;
    // Writes final.txt, final.png and events.log; throws OutputError.
    void write_run_end(const RunResult& result) const;

    // Creates or replaces the folder's file NAME with the bytes. A symbolic link in its
    // place is refused; a write that fails removes the cut file. Throws OutputError.
    void write_file(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path dir_;
    int fd_ = -1;
};

}  // namespace axisprobe::scripted
