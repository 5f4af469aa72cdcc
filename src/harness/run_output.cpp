// Writing a run's files: snapshot names were checked by the parser, so every file lands
// inside the folder and none overwrites another; each is opened relative to the folder's
// descriptor with O_NOFOLLOW, so a link planted in the folder cannot lead a write outside.
#include "harness/run_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "harness/png_image.h"

namespace axisprobe::scripted {

namespace {

std::string reason(int error) { return std::strerror(error); }

}  // namespace

OutputFolder::OutputFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::error_code created;
    std::filesystem::create_directories(dir_, created);
    fd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        // A folder that could not be made is best told by the making's reason; one that
        // exists but is no folder by the opening's.
        const int error = errno;
        throw OutputError("cannot make the output folder " + dir_.string() + ": " +
                          (created && error == ENOENT ? created.message() : reason(error)));
    }
    // Checked before the run, so that a read-only folder costs no run.
    if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        const int error = errno;
        ::close(fd_);
        throw OutputError("cannot write into the output folder " + dir_.string() + ": " +
                          reason(error));
    }
}

OutputFolder::~OutputFolder() { ::close(fd_); }

void OutputFolder::write_file(const std::string& name, std::string_view bytes) const {
    const std::string path = (dir_ / name).string();
    const int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                            0666);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (error == ELOOP && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode)) {
            throw OutputError("cannot write " + path + ": it is a symbolic link (refused)");
        }
        throw OutputError("cannot write " + path + ": " + reason(error));
    }
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(fd_, name.c_str(), 0);  // no cut file left to pass for a whole one
        throw OutputError("cannot write " + path + ": " + reason(error));
    }
}

void OutputFolder::write_snapshot(const Snapshot& snap) const {
    write_file(snap.name + ".txt", snap.text);
    const auto png = encode_png(snap.width, snap.height, snap.picture);
    if (png.empty()) {
        throw OutputError("cannot write " + (dir_ / (snap.name + ".png")).string() +
                          ": the picture could not be encoded");
    }
    write_file(snap.name + ".png",
               std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

void OutputFolder::write_run_end(const RunResult& result) const {
    write_snapshot(result.final_screen);
    write_file("events.log", result.events_log);
}

}  // namespace axisprobe::scripted
