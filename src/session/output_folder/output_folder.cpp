// Writing a program's files: the names are the program's own (a scenario's snapshot names
// were checked by its parser), so every file lands inside the folder. Each file is made
// fresh (O_EXCL, relative to the folder's descriptor) under a temporary name and renamed
// over its own name when whole: a link, FIFO or device node in its place is replaced, never
// written through or blocked on, and a write that fails leaves no cut file.
#include "output_folder/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "machine/escaped_text.h"

namespace axisprobe::session {

namespace {

// Temporary files are ".NAME.PID-N.part": a leading dot, which no output name has.
constexpr std::string_view temporary_suffix = ".part";
constexpr std::size_t buffer_size = 64 * 1024;

std::string reason(int error) { return std::strerror(error); }

bool is_temporary(std::string_view name) {
    return name.size() > temporary_suffix.size() + 1 && name[0] == '.' &&
           name.substr(name.size() - temporary_suffix.size()) == temporary_suffix;
}

bool is_marked(int fd, std::string_view marker_name) {
    struct stat st {};
    return ::fstatat(fd, std::string(marker_name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

// The folder's entries but "." and ".."; throws the system's reason as an errno.
std::vector<std::string> entries_of(int fd) {
    const int listed = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (dir == nullptr) {
        const int error = errno;
        if (listed >= 0) {
            ::close(listed);
        }
        throw std::system_error(error, std::generic_category());
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        throw std::system_error(error, std::generic_category());
    }
    return names;
}

}  // namespace

OutputFolder::OutputFolder(std::filesystem::path dir, const FolderRules& rules)
    : dir_(std::move(dir)) {
    std::error_code created;
    std::filesystem::create_directories(dir_, created);
    fd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        // A folder that could not be made is best told by the making's reason; one that
        // exists but is no folder by the opening's.
        const int error = errno;
        throw OutputError("cannot make the output folder " + escaped(dir_.string()) + ": " +
                          (created && error == ENOENT ? created.message() : reason(error)));
    }
    try {
        // Checked before the run, so that a read-only folder costs no run.
        if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
            throw OutputError("cannot write into the output folder " + escaped(dir_.string()) +
                              ": " + reason(errno));
        }
        std::vector<std::string> entries;
        try {
            entries = entries_of(fd_);
        } catch (const std::system_error& e) {
            throw OutputError("cannot read the output folder " + escaped(dir_.string()) + ": " +
                              reason(e.code().value()));
        }
        if (!is_marked(fd_, rules.marker_name)) {
            // A folder of other files (a project's own, with its CMakeLists.txt and
            // notes.txt) would lose any that the program's files are named like.
            if (!entries.empty()) {
                const std::string program(rules.program);
                throw OutputError("the output folder " + escaped(dir_.string()) +
                                  " holds files that " + program + " did not write (such as " +
                                  in_quotes(entries.front()) + "), which " +
                                  std::string(rules.risk) +
                                  ": name a new or empty folder, or one that " + program +
                                  " wrote into before");
            }
            write_file(std::string(rules.marker_name), rules.marker_text);
        }
        const auto is_stale = [&](const std::string& name) {
            return is_temporary(name) ||
                   std::find(rules.stale.begin(), rules.stale.end(), name) != rules.stale.end();
        };
        for (const std::string& name : entries) {
            if (is_stale(name)) {
                if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) {
                    throw OutputError("cannot remove the earlier run's " + shown(name) + ": " +
                                      reason(errno));
                }
            }
        }
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

OutputFolder::~OutputFolder() { ::close(fd_); }

std::string OutputFolder::shown(const std::string& name) const {
    return escaped((dir_ / name).string());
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
        temporary_ = "." + name_ + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + std::string(temporary_suffix);
        fd_ = ::openat(folder_.fd_, temporary_.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || tries >= 100)) {
            throw OutputError("cannot write " + folder_.shown(name_) + ": " + reason(errno));
        }
    }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlinkat(folder_.fd_, temporary_.c_str(), 0);  // no cut file to pass for a whole one
        temporary_.clear();
    }
}

void OutputFile::fail(int error) {
    discard();
    throw OutputError("cannot write " + folder_.shown(name_) + ": " + reason(error));
}

void OutputFile::write_through(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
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
    if (::close(fd) != 0 && errno != EINTR) {
        fail(errno);
    }
    if (::renameat(folder_.fd_, temporary_.c_str(), folder_.fd_, name_.c_str()) != 0) {
        fail(errno);
    }
    temporary_.clear();
}

}  // namespace axisprobe::session
