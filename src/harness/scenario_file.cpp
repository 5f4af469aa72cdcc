// A scenario file read whole, through the system calls.
#include "harness/scenario_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "machine/escaped_text.h"
#include "system/system.h"

namespace axisprobe::harness {

using scenario::ScenarioError;

// Reads a file to its end in chunks and returns its bytes unchanged, or one error message that
// starts with the escaped path. Failures while reading are kept in a variable until the descriptor
// is closed, and only then turned into the refusal.
std::variant<std::string, ScenarioError> read_scenario_file(const std::string& path) {
    const auto refused = [&](const std::string& reason) {
        return ScenarioError{escaped(path) + ": cannot read: " + reason};
    };
    const system::Opened opened = system::open_to_read(path);
    if (opened.fd < 0) {
        return refused(system::error_text(opened.error));
    }
    const int fd = opened.fd;
    std::string text;
    int error = 0;
    struct stat st {};
    // For anything but a regular file, such as a pipe, the size says nothing about the content, so
    // the length check below is skipped.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    try {
        if (regular) {
            text.reserve(static_cast<std::size_t>(st.st_size));
        }
        char buffer[65536];
        for (;;) {
            const std::int64_t n = system::read_some(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                error = errno;
                break;
            }
            if (n == 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    system::close_file(fd);
    if (error != 0) {
        return refused(system::error_text(error));
    }
    // If 100 bytes were expected and 60 came, the text is refused; a file that grew meanwhile
    // passes.
    if (regular && text.size() < static_cast<std::size_t>(st.st_size)) {
        return refused("the file ended after " + std::to_string(text.size()) + " of its " +
                       std::to_string(st.st_size) + " bytes");
    }
    return text;
}

}  // namespace axisprobe::harness
