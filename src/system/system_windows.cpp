// The system calls' Windows form: wide (UTF-16) calls with the UTF-8 names converted, the
// console's events for the quit requests, and Windows errors told as the errno of the
// same failure on POSIX, so that messages read alike.
#include "system/system.h"

#include "system/console_start.h"
#include "system/device_names.h"
#include "system/windows_errors.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace axisprobe::system {

// Does the system calls through wide Win32 functions: UTF-8 names pass through to_wide,
// GetLastError codes become errno values in errno_of, and error_text puts those into words.
// Handles meant to stay open go to descriptor_of, after which a C library descriptor owns them and
// close_file or close_folder ends them. Files in a folder are reached by long_name_in, which
// builds on the full path that open_folder stores. Console events arrive on another thread, which
// shares quit_asked and program_done with the session: take_quit_requests must come first, and
// give_back_quit_requests releases a handler that is still waiting.
int errno_of(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        // A file whose deletion is pending can no longer be opened by its name, so it is told as
        // missing.
        case ERROR_DELETE_PENDING: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_CANT_ACCESS_FILE:
        case ERROR_PRIVILEGE_NOT_HELD:
        case ERROR_INVALID_ACCESS:
        case ERROR_CURRENT_DIRECTORY: return EACCES;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILE_TOO_LARGE: return EFBIG;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_DIRECTORY: return EINVAL;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_INVALID_HANDLE: return EBADF;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return EPIPE;
        // Codes not listed end up here, so error_text words them as a device error.
        default: return EIO;
    }
}

std::string error_text(int error) {
    // Windows' own words for each failure, as its programs say them.
    switch (error) {
        case ENOENT: return "the system cannot find the file or folder";
        case EACCES: return "access is denied";
        case EROFS: return "the media is write protected";
        case EEXIST: return "the file exists";
        case ENOSPC: return "there is not enough space on the disk";
        case EFBIG: return "the file size exceeds the limit allowed";
        case EINVAL: return "the file name, folder name or volume label syntax is incorrect";
        case ENAMETOOLONG: return "the file name or extension is too long";
        case ENOMEM: return "not enough memory is available";
        case EBADF: return "the handle is invalid";
        case EMFILE: return "the system cannot open the file: too many files are open";
        case ENOTEMPTY: return "the folder is not empty";
        case EXDEV: return "the system cannot move the file to a different disk drive";
        case EPIPE: return "the pipe has been ended";
        case EISDIR: return "it is a folder";
        case ENOTDIR: return "it is not a folder";
        case EILSEQ: return "the name is not valid UTF-8";
        case EIO: return "the request could not be performed because of an I/O device error";
        default: return std::strerror(error);
    }
}

namespace {

// The UTF-16 form of a UTF-8 name; false for bytes that are no UTF-8.
bool to_wide(const std::string& utf8, std::wstring& wide) {
    // Converts in two passes, the first to measure and the second to fill. Empty text returns
    // early because MultiByteToWideChar fails on a size of 0, which would look like invalid UTF-8.
    wide.clear();
    if (utf8.empty()) {
        return true;
    }
    const int size = static_cast<int>(utf8.size());
    // The flag makes malformed bytes fail rather than turn into replacement characters. The size
    // is given, so no terminating zero is counted: a two-byte letter followed by ".txt" is 6 bytes
    // and gives length 5.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                               length) == length;
}

std::string to_utf8(const wchar_t* wide) {
    // Passing -1 makes the length include the terminating zero: "ab" gives 3, and pop_back leaves
    // 2 characters. A length of 1 is an empty text and 0 a failure, and both return an empty
    // string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

// The handle still belongs to the descriptor, so it must not be closed with CloseHandle.
HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A descriptor of the C library for the handle, its bytes untranslated.
Opened descriptor_of(HANDLE handle, int flags) {
    // On success the descriptor owns the handle, and _close closes both. On failure the handle is
    // closed here, so a caller has nothing to clean up in either case.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        // Saved first, since closing the handle could change errno.
        const int error = errno;
        CloseHandle(handle);
        return {-1, error};
    }
    return {fd, 0};
}

bool is_directory(const std::wstring& name) {
    // A name that cannot be looked up also gives false, so false does not prove that a file is
    // there.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// --- the console

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only for console handles, which sets them apart from files and
    // pipes.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// A standard handle the program was given (a console, a file, a pipe), or none.
bool given(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Stays 0 unless start_program learns that the code page was changed; 0 means there is nothing to
// restore.
UINT output_code_page_before = 0;
bool errors_reach_someone = true;

void give_back_code_page() {
    if (output_code_page_before != 0) {
        SetConsoleOutputCP(output_code_page_before);
    }
}

// Atomic because Windows calls the console handler on a thread of its own while the session polls
// this.
std::atomic<bool> quit_asked{false};
HANDLE program_done = nullptr;  // set by give_back_quit_requests
bool console_handler_set = false;

BOOL WINAPI on_console_event(DWORD event) {
    // Set before any waiting, so that the session can see the request and finish while this thread
    // is held below.
    quit_asked = true;
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // Windows ends the program as soon as this returns, and after about five seconds
        // in any case: wait for the session's end, its recording written.
        if (program_done != nullptr) {
            // 4500 ms ends the wait a little before the five-second limit. give_back_quit_requests
            // normally ends it sooner.
            WaitForSingleObject(program_done, 4500);
        }
    }
    // TRUE marks the event as handled. Otherwise Ctrl+C would go on to the default handler, which
    // ends the program at once.
    return TRUE;
}

}  // namespace

void start_program(Console console) {
    using console::Stream;
    const auto handle = [](Stream stream) {
        return stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    };
    // The decisions are made in console::start; this only supplies the Win32 calls. Some of the
    // lambdas hold references to the local handle, so calls must not be used after this function
    // returns.
    console::Calls calls;
    calls.given = [&](Stream stream) { return given(handle(stream)); };
    calls.attach_to_parent = [] { return AttachConsole(ATTACH_PARENT_PROCESS) != 0; };
    calls.reopen_on_console = [](Stream stream) {
        return std::freopen("CONOUT$", "w", stream == Stream::output ? stdout : stderr) != nullptr;
    };
    calls.is_console = [&](Stream stream) { return is_console(GetStdHandle(handle(stream))); };
    calls.output_code_page = [] { return static_cast<unsigned>(GetConsoleOutputCP()); };
    calls.set_output_code_page = [](unsigned page) { return SetConsoleOutputCP(page) != 0; };
    const console::Start start = console::start(console, calls);
    errors_reach_someone = start.errors_seen;
    if (start.code_page_before != 0) {
        output_code_page_before = start.code_page_before;
        // The code page belongs to the console and outlives the program, so a normal exit puts it
        // back. The value is stored before the function that reads it is registered.
        std::atexit(give_back_code_page);
    }
}

bool errors_seen() { return errors_reach_someone; }

std::vector<std::string> arguments(int /*argc*/, char** /*argv*/) {
    std::vector<std::string> words;
    int count = 0;
    // The command line is split again from its UTF-16 form because argv holds it in the ANSI code
    // page, which cannot carry every name.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return words;
    }
    // Starts at 1 to leave out the program's name, as the POSIX form does.
    for (int i = 1; i < count; ++i) {
        words.push_back(to_utf8(wide[i]));
    }
    // The array and its strings are one block, so a single call frees them all.
    LocalFree(wide);
    return words;
}

bool is_terminal(int fd) { return is_console(handle_of(fd)); }

bool names_a_device(std::string_view path) { return is_windows_device_name(path); }

void take_quit_requests() {
    quit_asked = false;
    if (program_done == nullptr) {
        // A manual-reset event, not signalled at first: once set it stays set, so a handler that
        // begins waiting late still gets through. It is kept for later sessions and only reset.
        program_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } else {
        ResetEvent(program_done);
    }
    // Comes last, so that an event arriving at once finds the flag cleared and program_done ready.
    console_handler_set = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
}

void give_back_quit_requests() {
    if (program_done != nullptr) {
        // Lets a waiting handler return, after which Windows may end the program at any moment.
        // Call this only when everything that must be saved has been written.
        SetEvent(program_done);
    }
    if (console_handler_set) {
        SetConsoleCtrlHandler(on_console_event, FALSE);
        console_handler_set = false;
    }
}

bool quit_requested() { return quit_asked; }

Opened create_new_file(const std::string& path) {
    std::wstring name;
    if (!to_wide(path, name)) {
        return {-1, EILSEQ};
    }
    // CREATE_NEW refuses any existing name without following it; readers, and a move or
    // delete (which the recorder notices), are let in, as on POSIX.
    const HANDLE handle = CreateFileW(
        name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Taken at once, because the attribute lookup below can replace the last error.
        const DWORD error = GetLastError();
        // A folder of that name is refused as taken, as on POSIX.
        if (error == ERROR_ACCESS_DENIED &&
            GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return {-1, EEXIST};
        }
        return {-1, errno_of(error)};
    }
    // Write access was not shared above, so nobody else can open the file for writing while this
    // descriptor is open.
    return descriptor_of(handle, _O_RDWR);
}

Opened open_to_read(const std::string& path) {
    std::wstring name;
    if (!to_wide(path, name)) {
        return {-1, EILSEQ};
    }
    // Write sharing has to be granted here: a file still held open by create_new_file has a
    // writer, and without the flag this open would fail with a sharing violation.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // CreateFileW refuses a folder with a plain access denied, so the attributes decide
        // whether EISDIR is the truer answer.
        return {-1, error == ERROR_ACCESS_DENIED && is_directory(name) ? EISDIR : errno_of(error)};
    }
    return descriptor_of(handle, _O_RDONLY);
}

std::int64_t write_at(int fd, const char* data, std::size_t size, std::int64_t offset) {
    // OVERLAPPED carries the offset in two halves: 0x100000010 becomes OffsetHigh 1 and Offset
    // 0x10. Unlike pwrite, WriteFile on such a synchronous handle also moves the file position.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    // WriteFile takes a 32-bit count, and a plain cast would turn 0x100000000 bytes into 0. At
    // most 0x40000000 bytes go in one call, so the caller has to continue from the returned count.
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(handle_of(fd), data, chunk, &written, &at)) {
        errno = errno_of(GetLastError());
        return -1;
    }
    return written;
}

std::int64_t read_at(int fd, char* buffer, std::size_t size, std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD read = 0;
    if (!ReadFile(handle_of(fd), buffer, chunk, &read, &at)) {
        const DWORD error = GetLastError();
        // A read at or past the end fails with this code when an offset is given; pread would
        // return 0.
        if (error == ERROR_HANDLE_EOF) {
            return 0;
        }
        errno = errno_of(error);
        return -1;
    }
    return read;
}

std::int64_t read_some(int fd, char* buffer, std::size_t size) {
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    // Without an OVERLAPPED the read continues from the current position, which also suits pipes
    // and consoles.
    if (!ReadFile(handle_of(fd), buffer, chunk, &got, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return 0;  // the end of a pipe's writer, or of the file
        }
        errno = errno_of(error);
        return -1;
    }
    return got;
}

int truncate_file(int fd, std::int64_t size) {
    FILE_END_OF_FILE_INFO end{};
    // Sets the end directly, shrinking or growing the file, without moving the file position as
    // SetEndOfFile would require.
    end.EndOfFile.QuadPart = size;
    if (!SetFileInformationByHandle(handle_of(fd), FileEndOfFileInfo, &end, sizeof end)) {
        return errno_of(GetLastError());
    }
    return 0;
}

int sync_file(int fd) {
    const HANDLE handle = handle_of(fd);
    // Only disk files are flushed. On a pipe FlushFileBuffers would block until the reader had
    // taken everything.
    if (GetFileType(handle) != FILE_TYPE_DISK || FlushFileBuffers(handle)) {
        return 0;
    }
    const DWORD error = GetLastError();
    // A device that does not support flushing counts as synced, like EINVAL in the POSIX form.
    return error == ERROR_INVALID_FUNCTION ? 0 : errno_of(error);
}

int close_file(int fd) { return _close(fd) == 0 ? 0 : errno; }

NameCheck check_name(int fd, const std::string& path) {
    const HANDLE own = handle_of(fd);
    BY_HANDLE_FILE_INFORMATION own_id{};
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandle(own, &own_id) ||
        !GetFileInformationByHandleEx(own, FileStandardInfo, &standard, sizeof standard)) {
        // The error is what counts here; the whereabouts beside it has not been established.
        return {errno_of(GetLastError()), Whereabouts::under_its_name};
    }
    // A deleted file can live on while handles to it are open, so a pending deletion counts as
    // well as a link count of 0.
    if (standard.DeletePending || standard.NumberOfLinks == 0) {
        return {0, Whereabouts::deleted};
    }
    std::wstring name;
    if (!to_wide(path, name)) {
        // A path that is not valid UTF-8 cannot be looked up, so the file is not found under it.
        return {0, Whereabouts::not_under_its_name};
    }
    // What the name leads to now, followed as POSIX's stat follows it.
    const HANDLE named = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return {0, Whereabouts::not_under_its_name};
    }
    BY_HANDLE_FILE_INFORMATION named_id{};
    const bool looked = GetFileInformationByHandle(named, &named_id) != 0;
    CloseHandle(named);
    // Volume serial number and file index together identify a file. The file behind own is still
    // open during the comparison, so its index cannot have passed to another file.
    if (!looked || named_id.dwVolumeSerialNumber != own_id.dwVolumeSerialNumber ||
        named_id.nFileIndexHigh != own_id.nFileIndexHigh ||
        named_id.nFileIndexLow != own_id.nFileIndexLow) {
        return {0, Whereabouts::not_under_its_name};
    }
    return {};
}

std::int64_t write_some(int fd, const char* data, std::size_t size) {
    // The same limit as in write_at: a larger request is written in part, and the count tells how
    // much.
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(handle_of(fd), data, chunk, &written, nullptr)) {
        errno = errno_of(GetLastError());
        return -1;
    }
    return written;
}

namespace {

// The long form of a folder's file: "\\?\" and its full path, in which no name is a
// device ("con.txt" is a file like any other) and no length limit of old programs holds.
bool long_name_in(const Folder& folder, const std::string& name, std::wstring& wide) {
    std::wstring folder_wide;
    std::wstring name_wide;
    // folder.path must be a full path with backslashes, as open_folder stores it, because behind
    // this prefix Windows no longer resolves "." or ".." or accepts forward slashes.
    if (!to_wide(folder.path, folder_wide) || !to_wide(name, name_wide)) {
        return false;
    }
    wide = L"\\\\?\\" + folder_wide;
    // A network path needs another prefix: "\\server\share" loses its two leading backslashes and
    // becomes "\\?\UNC\server\share".
    if (folder_wide.rfind(L"\\\\", 0) == 0) {
        wide = L"\\\\?\\UNC\\" + folder_wide.substr(2);
    }
    if (!name.empty()) {
        // A drive's root such as "C:\" already ends in a backslash, and a doubled one would not be
        // merged behind the prefix. "C:\rec" with "a.part" gives "\\?\C:\rec\a.part".
        if (wide.back() != L'\\') {
            wide += L'\\';
        }
        wide += name_wide;
    }
    return true;
}

}  // namespace

int make_folders(const std::string& path) {
    std::wstring wide;
    if (!to_wide(path, wide)) {
        return EILSEQ;
    }
    std::error_code made;
    // Built from wide text, since a path made from a narrow string would be read in the ANSI code
    // page. Folders that already exist are no error.
    std::filesystem::create_directories(std::filesystem::path(wide), made);
    if (!made) {
        return 0;
    }
    // The system category carries raw Windows codes, which need errno_of; a value of another
    // category is passed on as it is.
    return made.category() == std::system_category() ? errno_of(static_cast<DWORD>(made.value()))
                                                     : made.value();
}

int open_folder(const std::string& path, Folder& folder) {
    // Nothing of an earlier use survives a failure. A descriptor still held in folder is not
    // closed here, so close_folder has to come first.
    folder = Folder{};
    std::wstring wide;
    if (!to_wide(path, wide)) {
        return EILSEQ;
    }
    // The first call returns the size with the terminating zero, the second the length without it.
    // For "C:\rec" that is 7, then 6, and the resize below drops the spare character. A second
    // result of 7 or more would mean the path had grown between the calls.
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length == 0 || GetFullPathNameW(wide.c_str(), length, full.data(), nullptr) >= length) {
        return errno_of(GetLastError());
    }
    full.resize(length - 1);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return errno_of(GetLastError());
    }
    // Checked separately because the open below would accept a plain file too.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return ENOTDIR;
    }
    // Without FILE_SHARE_DELETE: the folder can be neither moved nor removed while held.
    const HANDLE handle =
        CreateFileW(full.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return errno_of(GetLastError());
    }
    const Opened opened = descriptor_of(handle, _O_RDONLY);
    if (opened.fd < 0) {
        return opened.error;
    }
    // This descriptor only holds the folder in place. The functions below work by folder.path,
    // which stays true because the folder cannot be moved meanwhile.
    folder.fd = opened.fd;
    // The full path is kept, so a later change of the working directory does not matter.
    folder.path = to_utf8(full.c_str());
    return 0;
}

void close_folder(Folder& folder) {
    if (folder.fd >= 0) {
        _close(folder.fd);
        folder.fd = -1;
    }
}

std::string path_in(const std::string& folder, const std::string& name) {
    std::wstring folder_wide;
    std::wstring name_wide;
    if (!to_wide(folder, folder_wide) || !to_wide(name, name_wide)) {
        // There is no way to report an error from here, so names that cannot be converted are
        // joined byte by byte.
        return folder + "\\" + name;
    }
    // u8string gives UTF-8, where string would convert to the ANSI code page. The copy below only
    // changes the character type.
    const std::u8string joined = (std::filesystem::path(folder_wide) / name_wide).u8string();
    return std::string(joined.begin(), joined.end());
}

int check_writable(const Folder& folder) {
    // Windows tells by trying: a file that goes when it is closed.
    std::wstring probe;
    // The process id keeps two running programs from trying the same name, which CREATE_NEW would
    // refuse for the second.
    if (!long_name_in(folder, ".axisprobe-probe." + std::to_string(process_id()) + ".part",
                      probe)) {
        return EILSEQ;
    }
    const HANDLE handle =
        CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return errno_of(GetLastError());
    }
    // Closing the only handle also deletes the file, so the folder is left as it was.
    CloseHandle(handle);
    return 0;
}

int list_folder(const Folder& folder, std::vector<std::string>& names) {
    names.clear();
    std::wstring pattern;
    if (!long_name_in(folder, "*", pattern)) {
        return EILSEQ;
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A drive's root has no "." or ".." entries, so an empty one matches nothing. That is an
        // empty list, not a failure.
        return error == ERROR_FILE_NOT_FOUND ? 0 : errno_of(error);
    }
    // FindFirstFileW has already delivered an entry, so the body runs before the next one is asked
    // for.
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(to_utf8(found.cFileName));
        }
    } while (FindNextFileW(search, &found));
    // The loop ends on a failed call, and only this code tells the normal end from an error. It is
    // read before FindClose can replace it; names gathered before an error stay in the list.
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : errno_of(error);
}

bool holds_plain_file(const Folder& folder, const std::string& name) {
    std::wstring wide;
    if (!long_name_in(folder, name, wide)) {
        return false;
    }
    // These are the attributes of the name itself, not of a link's target, so a symbolic link
    // shows as a reparse point and is refused.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

Opened create_in(const Folder& folder, const std::string& name) {
    std::wstring wide;
    if (!long_name_in(folder, name, wide)) {
        return {-1, EILSEQ};
    }
    const HANDLE handle =
        CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A name already taken comes back as EEXIST.
        return {-1, errno_of(GetLastError())};
    }
    return descriptor_of(handle, _O_WRONLY);
}

int remove_in(const Folder& folder, const std::string& name) {
    std::wstring wide;
    if (!long_name_in(folder, name, wide)) {
        return EILSEQ;
    }
    return DeleteFileW(wide.c_str()) ? 0 : errno_of(GetLastError());
}

int rename_in(const Folder& folder, const std::string& from, const std::string& to) {
    std::wstring from_wide;
    std::wstring to_wide_name;
    if (!long_name_in(folder, from, from_wide) || !long_name_in(folder, to, to_wide_name)) {
        return EILSEQ;
    }
    // Without the flag an existing target would make the move fail; with it the target is
    // replaced, as renameat does.
    return MoveFileExW(from_wide.c_str(), to_wide_name.c_str(), MOVEFILE_REPLACE_EXISTING)
               ? 0
               : errno_of(GetLastError());
}

Opened lock_in(const Folder& folder, const std::string& name) {
    std::wstring wide;
    if (!long_name_in(folder, name, wide)) {
        return {-1, EILSEQ};
    }
    // The file must already exist. Sharing is fully open, so others can still open it, and the
    // lock below alone decides who holds it.
    const HANDLE handle = CreateFileW(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {-1, errno_of(GetLastError())};
    }
    // A byte far past the marker's end: its words stay readable while the lock is held.
    OVERLAPPED at{};
    // Windows keeps other handles from reading locked bytes, but allows a lock beyond the end of
    // the file. All who compete for the lock must use this same offset, 0x7FFFFFFFFFFFFFF0, or
    // they would not exclude each other.
    at.Offset = 0xFFFFFFF0u;
    at.OffsetHigh = 0x7FFFFFFFu;
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        // A lock held elsewhere is told as EBUSY, which callers can tell apart from a file they
        // may not open.
        return {-1, error == ERROR_LOCK_VIOLATION ? EBUSY : errno_of(error)};
    }
    // The lock goes with the handle into the descriptor, and closing that gives it back.
    return descriptor_of(handle, _O_RDONLY);
}

long process_id() { return static_cast<long>(GetCurrentProcessId()); }

std::tm local_time(std::time_t moment) {
    std::tm local{};
    // The result comes first here, the reverse of localtime_r's order.
    localtime_s(&local, &moment);
    return local;
}

}  // namespace axisprobe::system
