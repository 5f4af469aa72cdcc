// The output folder of a run: NAME.txt and NAME.png for every snapshot, final.txt,
// final.png and events.log, each written whole to a temporary file and then renamed into
// place, so that nothing in a file's place is written through and no cut file appears.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "harness/run.h"
#include "system/system.h"

namespace axisprobe::scripted {

// What could not be written, and the system's reason: "cannot write DIR/x.txt: reason".
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file that marks a folder as this tool's, so that a later run may replace its files.
inline constexpr std::string_view output_marker_name = ".axisprobe-replay";

class OutputFile;

class OutputFolder {
public:
    // Creates the folder (and its parents) if missing, opens it and checks that files can
    // be made in it and that it is new, empty or marked as a replay's own; a folder that
    // holds anything else is refused. Then marks it and removes what a run leaves last
    // (final.txt, final.png, events.log) and any temporary file of a run cut short, so
    // that a run that fails leaves no earlier run's end to pass for its own. Snapshots of
    // earlier runs stay until a snap of their name replaces them. Throws OutputError.
    explicit OutputFolder(std::string dir);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Writes NAME.txt and NAME.png; throws OutputError.
    void write_snapshot(const Snapshot& snap) const;
    // Creates or replaces the folder's file NAME with the bytes; throws OutputError.
    void write_file(const std::string& name, std::string_view bytes) const;

    // The folder's path as a message shows it (escaped).
    std::string shown(const std::string& name) const;

private:
    friend class OutputFile;
    std::string dir_;  // UTF-8
    system::Folder held_;
};

// A file of the folder written as it goes: bytes go to a fresh temporary file beside it,
// which commit() renames into place; left uncommitted, the temporary file is removed.
class OutputFile {
public:
    // Creates the temporary file; throws OutputError.
    OutputFile(const OutputFolder& folder, std::string name);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws OutputError; the bytes are buffered a little, so an error may show later.
    void write(std::string_view bytes);
    // Writes what is buffered, closes the file and renames it into place; throws
    // OutputError (and removes the temporary file).
    void commit();

private:
    void check_open() const;
    void write_through(std::string_view bytes);
    // Closes and removes the temporary file.
    void discard();
    [[noreturn]] void fail(int error);

    const OutputFolder& folder_;
    std::string name_;
    std::string temporary_;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace axisprobe::scripted
