// The tests' one golden-file comparison: a snapshot's text exactly, and its picture by
// content, with tests/golden/NAME.txt and NAME.png. A snapshot that differs leaves what it
// gave as NAME.actual.txt (and NAME.actual.png) in the build's golden folder, to be looked
// at; AXISPROBE_UPDATE_GOLDEN=1 rewrites the goldens instead of comparing.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "picture/png_image.h"
#include "harness/run.h"

namespace axisprobe::testing {

enum class GoldenParts : std::uint8_t { text, text_and_picture };

struct GoldenFolders {
    std::filesystem::path committed;  // NAME.txt and NAME.png
    std::filesystem::path actual;     // NAME.actual.txt and NAME.actual.png of a mismatch
};

inline GoldenFolders golden_folders() {
    return {std::filesystem::path(AXISPROBE_TEST_DATA) / "golden",
            std::filesystem::path(AXISPROBE_TEST_OUTPUT) / "golden"};
}

namespace golden_detail {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string png_bytes(const harness::Snapshot& snap) {
    const std::vector<std::uint8_t> png =
        session::encode_png(snap.width, snap.height, snap.picture);
    return {png.begin(), png.end()};
}

// The first text line that differs, for a readable failure.
inline std::string first_difference(const std::string& want, const std::string& got) {
    std::istringstream a(want);
    std::istringstream b(got);
    std::string la;
    std::string lb;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(a, la));
        const bool more_b = static_cast<bool>(std::getline(b, lb));
        if (!more_a && !more_b) {
            return "the texts differ in their line ends";
        }
        if (!more_a || !more_b || la != lb) {
            return "line " + std::to_string(line) + ": golden \"" + (more_a ? la : "") +
                   "\", got \"" + (more_b ? lb : "") + "\"";
        }
    }
}

// What differs between the golden picture and the snapshot's, or nothing.
inline std::string picture_difference(const std::filesystem::path& png,
                                      const harness::Snapshot& snap) {
    const std::string bytes = read_file(png);
    const auto golden = session::decode_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!golden) {
        return png.filename().string() + " is missing or not an indexed PNG";
    }
    if (golden->width != snap.width || golden->height != snap.height) {
        return "the picture is " + std::to_string(snap.width) + " x " +
               std::to_string(snap.height) + ", the golden " + std::to_string(golden->width) +
               " x " + std::to_string(golden->height);
    }
    for (std::size_t i = 0; i < snap.picture.size(); ++i) {
        if (golden->pixels[i] != snap.picture[i]) {
            const int x = static_cast<int>(i) % snap.width;
            const int y = static_cast<int>(i) / snap.width;
            return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): golden " +
                   std::to_string(golden->pixels[i]) + ", got " + std::to_string(snap.picture[i]);
        }
    }
    return {};
}

}  // namespace golden_detail

// Returns an empty string on a match, else what differs first and where the snapshot's
// own text and picture were written.
inline std::string compare_golden(const std::string& name, const harness::Snapshot& snap,
                                  GoldenParts parts = GoldenParts::text,
                                  const GoldenFolders& folders = golden_folders()) {
    namespace fs = std::filesystem;
    using namespace golden_detail;
    const bool with_picture = parts == GoldenParts::text_and_picture;
    const fs::path txt = folders.committed / (name + ".txt");
    const fs::path png = folders.committed / (name + ".png");
    const char* update = std::getenv("AXISPROBE_UPDATE_GOLDEN");
    if (update != nullptr && std::string_view(update) == "1") {
        write_file(txt, snap.text);
        if (with_picture) {
            write_file(png, png_bytes(snap));
        }
        return {};
    }
    std::string differs;
    if (!fs::exists(txt)) {
        differs = txt.string() + " is missing (AXISPROBE_UPDATE_GOLDEN=1 writes it)";
    } else if (const std::string want = read_file(txt); want != snap.text) {
        differs = name + ".txt, " + first_difference(want, snap.text);
    } else if (with_picture) {
        if (const std::string d = picture_difference(png, snap); !d.empty()) {
            differs = name + ".png, " + d;
        }
    }
    const fs::path actual_txt = folders.actual / (name + ".actual.txt");
    const fs::path actual_png = folders.actual / (name + ".actual.png");
    if (differs.empty()) {
        // What an earlier mismatch left would only mislead.
        fs::remove(actual_txt);
        fs::remove(actual_png);
        return {};
    }
    write_file(actual_txt, snap.text);
    std::string message = differs + "; the run gave " + actual_txt.string();
    if (with_picture) {
        write_file(actual_png, png_bytes(snap));
        message += " and " + actual_png.string();
    }
    return message;
}

}  // namespace axisprobe::testing
