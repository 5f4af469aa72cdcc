// Fuzz target: reading a scenario file, then parsing it. The target writes the input as a
// real file in a temporary folder (sometimes grown past the read's buffer, or a folder or
// nothing in its place); the read gives the whole file or a refusal that names the file,
// never a cut text, and the parse of a file as written holds what scenario_checks.h says.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "harness/scenario_file.h"
#include "scenario/reader.h"
#include "scenario_checks.h"

using namespace axisprobe::harness;
using namespace axisprobe::scenario;
using fuzz_checks::require;

namespace {

// One folder for the whole run, removed when the fuzzer exits (kept on the heap, so that it
// outlives the static objects that the exit destroys before the removal runs).
const std::string& folder() {
    static const std::string* const path = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto* made = new std::string(std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                                     "/axisprobe-scenario-file-fuzz-XXXXXX");
        require(::mkdtemp(made->data()) != nullptr, "cannot make the temporary folder");
        return made;
    }();
    static const bool removed_at_exit = std::atexit([] {
                                            std::error_code ignored;
                                            std::filesystem::remove_all(*path, ignored);
                                        }) == 0;
    (void)removed_at_exit;
    return *path;
}

void write_file(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(fd >= 0, "cannot write the scenario file");
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        require(n > 0, "cannot write the scenario file");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    require(::close(fd) == 0, "cannot write the scenario file");
}

// Sizes at and across the read's 64 KiB buffer, and a few MiB.
constexpr std::size_t grown_sizes[] = {65535, 65536, 65537, 131073, 1 << 20, 4 << 20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses what stands at the path; the rest is the file's text.
    const std::uint8_t shape = data[0];
    std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = folder() + "/scenario.scn";
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);

    const bool regular = shape % 16 < 14;
    const bool grown = shape % 16 == 13;
    if (grown) {
        // Repeated to a size, cut mid-line where the size falls.
        const std::string unit = content.empty() ? std::string("\n") : content;
        const std::size_t target = grown_sizes[(shape >> 4) % std::size(grown_sizes)];
        content.clear();
        content.reserve(target);
        while (content.size() < target) {
            content.append(unit, 0, std::min(unit.size(), target - content.size()));
        }
    }
    if (regular) {
        write_file(path, content);
    } else if (shape % 16 == 14) {
        require(::mkdir(path.c_str(), 0700) == 0, "cannot make the folder");
    }  // 15: nothing at the path

    const auto read = read_scenario_file(path);
    if (const auto* error = std::get_if<ScenarioError>(&read)) {
        const std::string prefix = path + ": cannot read: ";
        require(error->message.size() > prefix.size() &&
                    error->message.compare(0, prefix.size(), prefix) == 0,
                "a refused read does not say \"FILE: cannot read: reason\"");
        return 0;
    }
    require(regular, "a folder or a missing file was read as a scenario");
    const std::string& text = std::get<std::string>(read);
    require(text == content, "the read gave other bytes than the file holds");
    // A grown file's parse would repeat its unit's at a thousand times the cost.
    if (!grown) {
        fuzz_checks::check_parsed(text, path, parse_scenario(text, path));
    }
    return 0;
}
