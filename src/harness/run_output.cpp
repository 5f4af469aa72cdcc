// Writing a run's files: snapshot names were checked by the parser, so every file lands
// inside the folder and none overwrites another.
#include "harness/run_output.h"

#include <fstream>
#include <system_error>

#include "harness/png_image.h"

namespace axisprobe::scripted {

namespace {

bool write_file(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return !out.fail();
}

std::string write_snapshot(const Snapshot& snap, const std::filesystem::path& dir) {
    const auto txt = dir / (snap.name + ".txt");
    if (!write_file(txt, snap.text.data(), snap.text.size())) {
        return "cannot write " + txt.string();
    }
    const auto png_bytes = encode_png(snap.width, snap.height, snap.picture);
    const auto png = dir / (snap.name + ".png");
    if (png_bytes.empty() || !write_file(png, png_bytes.data(), png_bytes.size())) {
        return "cannot write " + png.string();
    }
    return {};
}

}  // namespace

std::string write_run_output(const RunResult& result, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        return "cannot create " + dir.string() + (ec ? ": " + ec.message() : "");
    }
    for (const Snapshot& snap : result.snapshots) {
        if (auto error = write_snapshot(snap, dir); !error.empty()) {
            return error;
        }
    }
    if (auto error = write_snapshot(result.final_screen, dir); !error.empty()) {
        return error;
    }
    const auto log = dir / "events.log";
    if (!write_file(log, result.events_log.data(), result.events_log.size())) {
        return "cannot write " + log.string();
    }
    return {};
}

}  // namespace axisprobe::scripted
