// The system calls that POSIX and Windows make differently, behind one set of plain
// functions: the program's start and its command line in UTF-8, the quit requests of a
// terminal or console, files made afresh, written in place, synced and checked against
// their name, and the local time. CMake builds one form: system_posix.cpp or
// system_windows.cpp. File names are UTF-8 on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace axisprobe::system {

// --- the program

// How a program meets the terminal or console it was started from.
enum class Console {
    own,     // a console program: its standard streams are the terminal's or redirected
    parent,  // a windowed program: Windows gives it no console of its own
};

// What main does first. A file-size limit then makes a write fail with its reason, as a
// full disk does, instead of ending the program (POSIX). On Windows a windowed program's
// standard output and error that are not redirected go to the console it was started
// from, if any; and a console shows the UTF-8 that the programs write.
void start_program(Console console);

// Whether what the program writes to standard error reaches anyone: on Windows a console,
// or a file or pipe it was given; a windowed program started from Explorer, a shortcut or
// a file dropped on it has neither. Always so on POSIX. Known once start_program ran.
bool errors_seen();

// The arguments after the program's name, in UTF-8 (on Windows from the wide command line,
// whatever the system's code page).
std::vector<std::string> arguments(int argc, char** argv);

// Whether the descriptor is a terminal or a console.
bool is_terminal(int fd);

// --- quit requests

// From here on a request of the terminal or console to end is taken as a quit:
// SIGHUP (the terminal closed) on POSIX, unless it was ignored already (nohup), as SIGINT
// and SIGTERM are left to SDL; on Windows the console's Ctrl+C, Ctrl+Break and close, and
// the session's log-off and shutdown. A console that is closing waits (a few seconds at
// most, as long as Windows allows) until give_back_quit_requests, so that the program
// ends its session in order.
void take_quit_requests();
void give_back_quit_requests();
// Whether such a request came since take_quit_requests.
bool quit_requested();

// --- files: descriptors, and 0 or an errno for what failed

// The words for an errno, as this system's own programs say them (POSIX's strerror;
// Windows' wording on Windows: "access is denied").
std::string error_text(int error);

struct Opened {
    int fd = -1;
    int error = 0;  // when fd < 0
};

// Makes a new file for writing, never an existing one: a name taken by anything, a link
// included (even a dangling one), is refused with EEXIST, so nothing is followed or
// written over. The descriptor is not passed on to programs started later.
Opened create_new_file(const std::string& path);

// Opens a file for reading, its bytes as they are.
Opened open_to_read(const std::string& path);

// Writes at the offset; the bytes written, or -1 with errno set.
std::int64_t write_at(int fd, const char* data, std::size_t size, std::int64_t offset);

// Reads what comes next; the bytes read (0 at the end), or -1 with errno set.
std::int64_t read_some(int fd, char* buffer, std::size_t size);

// Cuts the file to its first size bytes.
int truncate_file(int fd, std::int64_t size);

// Has the file's data reach the disk. A file that cannot be synced at all (a pipe, a
// terminal) gives 0: there is nothing to wait for.
int sync_file(int fd);

int close_file(int fd);

// Where an open file is now, against the name it was made under.
enum class Whereabouts {
    under_its_name,
    deleted,
    not_under_its_name,  // moved, or another file put in its place
};
struct NameCheck {
    int error = 0;  // the open file itself could not be looked at
    Whereabouts where = Whereabouts::under_its_name;
};
NameCheck check_name(int fd, const std::string& path);

// Writes what it can of the bytes at the file's position; the bytes written, or -1 with
// errno set.
std::int64_t write_some(int fd, const char* data, std::size_t size);

// --- a folder's files, by their names in it

// A folder held open while its files are made: on POSIX its descriptor, relative to which
// every name is taken, so that a folder moved meanwhile still gets them; on Windows a
// handle that keeps it from being moved or removed, and its full path.
struct Folder {
    int fd = -1;
    std::string path;
};

// Makes the folder and its parents where missing; an existing folder is no failure.
int make_folders(const std::string& path);
int open_folder(const std::string& path, Folder& folder);
void close_folder(Folder& folder);

// The path of the folder's file NAME, joined as the system joins them ("out/x.txt",
// "out\x.txt").
std::string path_in(const std::string& folder, const std::string& name);

// 0 when files can be made in the folder.
int check_writable(const Folder& folder);
// The folder's entries but "." and "..".
int list_folder(const Folder& folder, std::vector<std::string>& names);
// Whether NAME is a plain file of the folder itself, not a link to one.
bool holds_plain_file(const Folder& folder, const std::string& name);
// A new file of the folder, as create_new_file makes one.
Opened create_in(const Folder& folder, const std::string& name);
// Removes NAME itself (a link, not what it leads to).
int remove_in(const Folder& folder, const std::string& name);
// Renames FROM to TO, replacing whatever TO is (a link in its place, not what it leads to).
int rename_in(const Folder& folder, const std::string& from, const std::string& to);

// This process's number, for names no other process makes.
long process_id();

// --- time

// The local broken-down time of a moment of the system clock.
std::tm local_time(std::time_t moment);

}  // namespace axisprobe::system
