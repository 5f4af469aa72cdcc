// The system calls' POSIX form (Linux, and the web page's Emscripten).
#include "system/system.h"

#include "system/device_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace axisprobe::system {

namespace {

// Puts file, folder and signal work on plain POSIX calls and hands failures back as errno values:
// an Opened with fd -1 and the error, an int that is 0 on success, or -1 with errno set for reads
// and writes. Work inside a folder goes through a held descriptor: open_folder fills a Folder, and
// listing, creating, renaming, removing and locking resolve names against its fd until
// close_folder. A hang-up reaches the session through a flag that a signal handler sets;
// take_quit_requests installs the handler, quit_requested polls the flag, and
// give_back_quit_requests restores the earlier action.
volatile std::sig_atomic_t hang_up = 0;
// Holds the earlier SIGHUP action, and is worth restoring only while hang_up_taken is true.
struct sigaction hang_up_before {};
bool hang_up_taken = false;

extern "C" void on_hang_up(int) { hang_up = 1; }

}  // namespace

void start_program(Console /*console*/) {
#ifdef SIGXFSZ
    // A write past the file size limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // A message to a pipe whose reader has gone (a closed terminal, "| head -c1") is then a
    // write that fails, which the session outlives, rather than its end with nothing saved.
    std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> arguments(int argc, char** argv) {
    if (argc < 2) {
        return {};
    }
    // Skips argv[0]. The check above also covers argc 0, where argv + 1 would lie beyond argv +
    // argc.
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool errors_seen() { return true; }

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

std::string error_text(int error) { return std::strerror(error); }

// Any name is a file's name here.
bool names_a_device(std::string_view /*path*/) { return false; }

// As SDL does for SIGINT and SIGTERM: a handler of the program's own, or SIG_IGN, stays.
void take_quit_requests() {
    hang_up = 0;
    struct sigaction before {};
    // With SA_SIGINFO the handler sits in sa_sigaction, so sa_handler alone could not show that
    // one is installed.
    if (::sigaction(SIGHUP, nullptr, &before) != 0 || before.sa_handler != SIG_DFL ||
        (before.sa_flags & SA_SIGINFO) != 0) {
        return;
    }
    struct sigaction mine {};
    mine.sa_handler = on_hang_up;
    sigemptyset(&mine.sa_mask);
    // Interrupted blocking calls resume rather than fail with EINTR, so the hang-up is noticed
    // only where quit_requested is polled.
    mine.sa_flags = SA_RESTART;
    hang_up_taken = ::sigaction(SIGHUP, &mine, &hang_up_before) == 0;
}

void give_back_quit_requests() {
    if (hang_up_taken) {
        ::sigaction(SIGHUP, &hang_up_before, nullptr);
        hang_up_taken = false;
    }
}

bool quit_requested() { return hang_up != 0; }

Opened create_new_file(const std::string& path) {
    // O_EXCL refuses an existing name, a symbolic link included, without following it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    return fd < 0 ? Opened{-1, errno} : Opened{fd, 0};
}

Opened open_to_read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd < 0 ? Opened{-1, errno} : Opened{fd, 0};
}

std::int64_t write_at(int fd, const char* data, std::size_t size, std::int64_t offset) {
    // The descriptor's own position stays where it was. Fewer bytes than asked may be written, so
    // the count matters.
    return ::pwrite(fd, data, size, static_cast<off_t>(offset));
}

std::int64_t read_at(int fd, char* buffer, std::size_t size, std::int64_t offset) {
    return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}

std::int64_t read_some(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

int truncate_file(int fd, std::int64_t size) {
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int sync_file(int fd) {
    // EINVAL means that the descriptor, a pipe for instance, cannot be synced at all, which counts
    // as done.
    if (::fdatasync(fd) == 0 || errno == EINVAL) {
        return 0;
    }
    return errno;
}

int close_file(int fd) { return ::close(fd) == 0 ? 0 : errno; }

NameCheck check_name(int fd, const std::string& path) {
    struct stat own {};
    if (::fstat(fd, &own) != 0) {
        return {errno, Whereabouts::under_its_name};
    }
    // The last name is gone, though the open descriptor still reaches the data.
    if (own.st_nlink == 0) {
        return {0, Whereabouts::deleted};
    }
    struct stat named {};
    // Device and inode together identify a file. A path that cannot be looked up counts the same
    // as one that leads to another file.
    if (::stat(path.c_str(), &named) != 0 || named.st_dev != own.st_dev ||
        named.st_ino != own.st_ino) {
        return {0, Whereabouts::not_under_its_name};
    }
    return {};
}

std::int64_t write_some(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int make_folders(const std::string& path) {
    std::error_code made;
    std::filesystem::create_directories(path, made);
    return made.value();
}

int open_folder(const std::string& path, Folder& folder) {
    folder.fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    folder.path = path;
    return folder.fd < 0 ? errno : 0;
}

void close_folder(Folder& folder) {
    if (folder.fd >= 0) {
        ::close(folder.fd);
        folder.fd = -1;
    }
}

std::string path_in(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

int check_writable(const Folder& folder) {
    // Adding entries needs both write and search permission, judged here by the effective user.
    return ::faccessat(folder.fd, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int list_folder(const Folder& folder, std::vector<std::string>& names) {
    names.clear();
    // Opens the folder anew because closedir closes the descriptor it was given. folder.fd stays
    // usable, and each listing starts at the first entry.
    const int listed = ::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (dir == nullptr) {
        const int error = errno;
        // A failed fdopendir has not taken the descriptor over, so it is still ours to close.
        if (listed >= 0) {
            ::close(listed);
        }
        return error;
    }
    // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

bool holds_plain_file(const Folder& folder, const std::string& name) {
    struct stat st {};
    // A symbolic link is judged as itself, so one that leads to a plain file gives false.
    return ::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

Opened create_in(const Folder& folder, const std::string& name) {
    const int fd = ::openat(folder.fd, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    return fd < 0 ? Opened{-1, errno} : Opened{fd, 0};
}

int remove_in(const Folder& folder, const std::string& name) {
    return ::unlinkat(folder.fd, name.c_str(), 0) == 0 ? 0 : errno;
}

int rename_in(const Folder& folder, const std::string& from, const std::string& to) {
    // An existing file named by to is replaced in one step.
    return ::renameat(folder.fd, from.c_str(), folder.fd, to.c_str()) == 0 ? 0 : errno;
}

Opened lock_in(const Folder& folder, const std::string& name) {
    const int fd = ::openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {-1, errno};
    }
    // flock, not fcntl: a lock of the open file, which no other descriptor of this process
    // closing gives back.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return {-1, error};
    }
    // The lock lasts as long as this open file; closing the descriptor gives it back.
    return {fd, 0};
}

long process_id() { return static_cast<long>(::getpid()); }

std::tm local_time(std::time_t moment) {
    std::tm local{};
    ::localtime_r(&moment, &local);
    return local;
}

}  // namespace axisprobe::system
