// The safe output folder of a program's files: one it made, or marked as its own before,
// each file written whole to a temporary file and then renamed into place, so that nothing
// in a file's place is written through and no cut file appears.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "system/system.h"

namespace axisprobe::session {

// What could not be written, and the system's reason: "cannot write DIR/x.txt: reason".
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The folder is held by another run of a program writing into it: its files would be
// removed and replaced under that run.
struct FolderBusy : OutputError {
    using OutputError::OutputError;
};

// Whose folder it is, and what an earlier run of that program left in it.
struct FolderRules {
    // The program, as a refusal names it: "axisprobe-replay".
    std::string_view program;
    // The file that marks a folder as the program's, so that a later run may replace its
    // files, and the words it holds for whoever opens it.
    std::string_view marker_name;
    std::string_view marker_text;
    // What the program's files could do to a folder of other files, as the refusal says
    // it: "a scenario could replace".
    std::string_view risk;
    // The files a run writes last, removed when the folder is opened, so that a run that
    // fails leaves no earlier run's to pass for its own.
    std::span<const std::string_view> stale;
};

class OutputFile;

class OutputFolder {
public:
    // Creates the folder (and its parents) if missing, opens it and checks that files can
    // be made in it and that it is new, empty or marked as the program's own; a folder that
    // holds anything else is refused. Then marks it, locks the marker for as long as the
    // folder is held (a folder another run holds is refused with FolderBusy) and removes the
    // rules' stale files and any temporary file of a run cut short. Throws OutputError.
    OutputFolder(std::string dir, const FolderRules& rules);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Creates or replaces the folder's file NAME with the bytes; throws OutputError.
    void write_file(const std::string& name, std::string_view bytes) const;

    // The path of the folder's file NAME as a message shows it (escaped).
    std::string shown(const std::string& name) const;

private:
    friend class OutputFile;
    std::string dir_;  // UTF-8
    system::Folder held_;
    int lock_fd_ = -1;  // holds the lock on the marker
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

}  // namespace axisprobe::session
