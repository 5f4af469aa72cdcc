// Golden-file comparison for the monitor's snapshots: text exactly, pictures by content.
#include "monitor_rig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "harness/png_image.h"

namespace axisprobe::testing {

namespace {

std::filesystem::path golden_path(const std::string& file) {
    return std::filesystem::path(AXISPROBE_TEST_DATA) / "golden" / file;
}

// A file that cannot be opened gives an empty vector rather than an error, so the caller sees a
// missing golden file as empty content.
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first text line that differs, for a readable failure.
std::string first_difference(const std::string& want, const std::string& got) {
    std::istringstream a(want);
    std::istringstream b(got);
    std::string la;
    std::string lb;
    for (int line = 1;; ++line) {
        // Both texts are read before either result is tested, so they stay on the same line
        // number.
        const bool more_a = static_cast<bool>(std::getline(a, la));
        const bool more_b = static_cast<bool>(std::getline(b, lb));
        if (!more_a && !more_b) {
            // Reached when the texts differ only in the newline at the very end, which getline
            // does not show.
            return "texts differ";
        }
        if (la != lb || more_a != more_b) {
            return "line " + std::to_string(line) + ": golden \"" + la + "\", got \"" + lb + "\"";
        }
    }
}

}  // namespace

// Returns an empty string on a match, otherwise the first difference found, text before picture.
// The picture holds one palette index per pixel, row by row, width x height in all.
std::string compare_golden(const std::string& name, const std::string& text, int width,
                           int height, const std::vector<std::uint8_t>& picture) {
    const auto txt = golden_path(name + ".txt");
    const auto png = golden_path(name + ".png");
    const char* update = std::getenv("AXISPROBE_UPDATE_GOLDEN");
    // With the variable set to exactly 1 the golden files are rewritten and nothing is compared,
    // so such a run reports a match whatever was drawn.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(txt.parent_path());
        std::ofstream(txt, std::ios::binary) << text;
        const auto bytes = scripted::encode_png(width, height, picture);
        std::ofstream(png, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return {};
    }
    const auto want_bytes = read_bytes(txt);
    const std::string want(want_bytes.begin(), want_bytes.end());
    if (want != text) {
        return name + ".txt: " + first_difference(want, text);
    }
    const auto decoded = scripted::decode_png(read_bytes(png));
    if (!decoded) {
        return name + ".png: missing or not an indexed PNG";
    }
    // Checked before the pixel loop, which uses one index for both pictures.
    if (decoded->width != width || decoded->height != height) {
        return name + ".png: size differs";
    }
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (decoded->pixels[i] != picture[i]) {
            // Turns the index back into a place: with a width of 640, index 1285 is x 5, y 2.
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            return name + ".png: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                   ") golden " + std::to_string(decoded->pixels[i]) + ", got " +
                   std::to_string(picture[i]);
        }
    }
    return {};
}

}  // namespace axisprobe::testing
