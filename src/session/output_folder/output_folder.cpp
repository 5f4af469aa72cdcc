// Writing a program's files: the names are the program's own (a scenario's snapshot names
// were checked by its parser), so every file lands inside the folder. Each file is made
// fresh (never over an existing name, in the folder held open) under a temporary name and
// renamed over its own name when whole: a link, FIFO or device node in its place is
// replaced, never written through or blocked on, and a write that fails leaves no cut file.
#include "output_folder/output_folder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "machine/escaped_text.h"
#include "system/system.h"

namespace axisprobe::session {

namespace {

// Temporary files are ".NAME.PID-N.part": a leading dot, which no output name has.
constexpr std::string_view temporary_suffix = ".part";
constexpr std::size_t buffer_size = 64 * 1024;

std::string reason(int error) { return system::error_text(error); }

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only the program's own temporary names, ".NAME.PID-N.part": a user's ".notes.part" stays.
bool is_temporary(std::string_view name) {
    if (name.size() <= temporary_suffix.size() + 1 || name[0] != '.' ||
        name.substr(name.size() - temporary_suffix.size()) != temporary_suffix) {
        return false;
    }
    const std::string_view stem = name.substr(1, name.size() - 1 - temporary_suffix.size());
    const std::size_t dot = stem.rfind('.');
    const std::size_t dash = stem.rfind('-');
    return dot != std::string_view::npos && dot > 0 && dash != std::string_view::npos &&
           dash > dot && all_digits(stem.substr(dot + 1, dash - dot - 1)) &&
           all_digits(stem.substr(dash + 1));
}

bool is_marked(const system::Folder& folder, std::string_view marker_name) {
    return system::holds_plain_file(folder, std::string(marker_name));
}

// The folder's entries but "." and ".."; throws the system's reason as an errno.
std::vector<std::string> entries_of(const system::Folder& folder) {
    std::vector<std::string> names;
    if (const int error = system::list_folder(folder, names); error != 0) {
        throw std::system_error(error, std::generic_category());
    }
    return names;
}

}  // namespace

OutputFolder::OutputFolder(std::string dir, const FolderRules& rules) : dir_(std::move(dir)) {
    const int made = system::make_folders(dir_);
    if (const int error = system::open_folder(dir_, held_); error != 0) {
        // A folder that could not be made is best told by the making's reason; one that
        // exists but is no folder by the opening's.
        throw OutputError("cannot make the output folder " + escaped(dir_) + ": " +
                          reason(made != 0 && error == ENOENT ? made : error));
    }
    try {
        // Checked before the run, so that a read-only folder costs no run.
        if (const int error = system::check_writable(held_); error != 0) {
            throw OutputError("cannot write into the output folder " + escaped(dir_) + ": " +
                              reason(error));
        }
        std::vector<std::string> entries;
        try {
            entries = entries_of(held_);
        } catch (const std::system_error& e) {
            throw OutputError("cannot read the output folder " + escaped(dir_) + ": " +
                              reason(e.code().value()));
        }
        if (!is_marked(held_, rules.marker_name)) {
            // A folder of other files (a project's own, with its CMakeLists.txt and
            // notes.txt) would lose any that the program's files are named like.
            if (!entries.empty()) {
                const std::string program(rules.program);
                throw OutputError(
                    "the output folder " + escaped(dir_) + " holds files that " + program +
                    " did not write (such as " + in_quotes(entries.front()) + "), which " +
                    std::string(rules.risk) + ": name a new or empty folder, or one that " +
                    program + " wrote into before");
            }
            write_file(std::string(rules.marker_name), rules.marker_text);
        }
        // Before anything is removed: a second run would take the first's temporary files
        // and earlier results from under it.
        const system::Opened lock = system::lock_in(held_, std::string(rules.marker_name));
        if (lock.error == EBUSY) {
            throw FolderBusy("another run is writing into the output folder " + escaped(dir_) +
                             ": wait for it to end, or name another folder");
        }
        if (lock.fd < 0) {
            throw OutputError("cannot lock the output folder " + escaped(dir_) + ": " +
                              reason(lock.error));
        }
        lock_fd_ = lock.fd;
        const auto is_stale = [&](const std::string& name) {
            return is_temporary(name) ||
                   std::find(rules.stale.begin(), rules.stale.end(), name) != rules.stale.end();
        };
        for (const std::string& name : entries) {
            if (is_stale(name)) {
                if (const int error = system::remove_in(held_, name);
                    error != 0 && error != ENOENT) {
                    throw OutputError("cannot remove the earlier run's " + shown(name) + ": " +
                                      reason(error));
                }
            }
        }
    } catch (...) {
        if (lock_fd_ >= 0) {
            system::close_file(lock_fd_);
        }
        system::close_folder(held_);
        throw;
    }
}

OutputFolder::~OutputFolder() {
    if (lock_fd_ >= 0) {
        system::close_file(lock_fd_);
    }
    system::close_folder(held_);
}

std::string OutputFolder::shown(const std::string& name) const {
    return escaped(system::path_in(dir_, name));
}

void OutputFolder::write_file(const std::string& name, std::string_view bytes) const {
    OutputFile file(*this, name);
    file.write(bytes);
    file.commit();
}

OutputFile::OutputFile(const OutputFolder& folder, std::string name)
    : folder_(folder), name_(std::move(name)) {
    static unsigned counter = 0;
    for (int tries = 0; fd_ < 0; ++tries) {
        temporary_ = "." + name_ + "." + std::to_string(system::process_id()) + "-" +
                     std::to_string(counter++) + std::string(temporary_suffix);
        const system::Opened made = system::create_in(folder_.held_, temporary_);
        fd_ = made.fd;
        if (fd_ < 0 && (made.error != EEXIST || tries >= 100)) {
            throw OutputError("cannot write " + folder_.shown(name_) + ": " + reason(made.error));
        }
    }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
    if (fd_ >= 0) {
        system::close_file(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        system::remove_in(folder_.held_, temporary_);  // no cut file to pass for a whole one
        temporary_.clear();
    }
}

void OutputFile::fail(int error) {
    discard();
    throw OutputError("cannot write " + folder_.shown(name_) + ": " + reason(error));
}

void OutputFile::write_through(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::int64_t n = system::write_some(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void OutputFile::check_open() const {
    if (fd_ < 0) {
        throw OutputError("cannot write " + folder_.shown(name_) + ": an earlier write failed");
    }
}

void OutputFile::write(std::string_view bytes) {
    check_open();
    if (buffer_.size() + bytes.size() > buffer_size) {
        write_through(buffer_);
        buffer_.clear();
    }
    if (bytes.size() >= buffer_size) {
        write_through(bytes);
    } else {
        buffer_ += bytes;
    }
}

void OutputFile::commit() {
    check_open();
    write_through(buffer_);
    buffer_.clear();
    // Some file systems report a failed write only when the file is closed.
    const int fd = std::exchange(fd_, -1);
    if (const int error = system::close_file(fd); error != 0 && error != EINTR) {
        fail(error);
    }
    if (const int error = system::rename_in(folder_.held_, temporary_, name_); error != 0) {
        fail(error);
    }
    temporary_.clear();
}

}  // namespace axisprobe::session
