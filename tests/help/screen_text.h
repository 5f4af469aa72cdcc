// Reading whole-program scenario runs back for the help and calibration tests: the text
// and colour grid of a snapshot, its pixels, the timed lines of events.log, and golden files
// (AXISPROBE_UPDATE_GOLDEN=1 rewrites them instead of comparing).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/run.h"
#include "machine/utf8.h"

namespace axisprobe::testing {

// The title screen waits for a key; every scenario of these tests starts with it passed.
inline constexpr std::string_view past_title = "at 0.1 key Enter\n";

// One snapshot's text form split into cells. Columns and rows count from 1.
class ScreenText {
public:
    explicit ScreenText(const scripted::Snapshot& snap) : snap_(&snap) {
        std::istringstream in(snap.text);
        std::getline(in, header_);
        std::string line;
        std::vector<std::u32string>* into = nullptr;
        while (std::getline(in, line)) {
            if (line == "text") {
                into = &text_;
            } else if (line == "colours") {
                into = &colours_;
            } else if (into != nullptr && line.size() > 4) {
                into->push_back(decode(line.substr(3, line.size() - 4)));
            }
        }
    }

    const std::string& header() const { return header_; }
    // The characters of columns column to column + length - 1, as UTF-8.
    std::string text(int row, int column, int length) const {
        return slice(text_, row, column, length);
    }
    std::string row(int r) const { return text(r, 1, 80); }
    // One hex digit per cell, '.' for a cell never printed.
    std::string colours(int row, int column, int length) const {
        return slice(colours_, row, column, length);
    }
    std::uint8_t pixel(int x, int y) const {
        return snap_->picture[static_cast<std::size_t>(y * snap_->width + x)];
    }

private:
    static std::u32string decode(const std::string& s) {
        std::u32string out;
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
            for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k) {
                c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
            }
            out += c;
            i += static_cast<std::size_t>(n);
        }
        return out;
    }
    static std::string encode(const std::u32string& s) {
        std::string out;
        for (const char32_t c : s) {
            append_utf8(out, c);
        }
        return out;
    }
    static std::string slice(const std::vector<std::u32string>& grid, int row, int column,
                             int length) {
        if (row < 1 || static_cast<std::size_t>(row) > grid.size()) {
            return "<no row " + std::to_string(row) + ">";
        }
        return encode(grid[static_cast<std::size_t>(row - 1)].substr(
            static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length)));
    }

    const scripted::Snapshot* snap_;
    std::string header_;
    std::vector<std::u32string> text_;
    std::vector<std::u32string> colours_;
};

inline const scripted::Snapshot& snapshot(const scripted::RunResult& run, std::string_view name) {
    for (const scripted::Snapshot& s : run.snapshots) {
        if (s.name == name) {
            return s;
        }
    }
    ADD_FAILURE() << "no snapshot " << name;
    static const scripted::Snapshot none{};
    return none;
}

struct LoggedEvent {
    double time_s;
    std::string what;
};

// The events.log lines whose text starts with one of the given words ("tone", "beep").
inline std::vector<LoggedEvent> logged(const scripted::RunResult& run,
                                       std::initializer_list<std::string_view> words) {
    std::vector<LoggedEvent> out;
    std::istringstream in(run.events_log);
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        const std::string what = line.substr(space + 1);
        for (const std::string_view word : words) {
            if (what.rfind(word, 0) == 0) {
                out.push_back({std::stod(line.substr(0, space)), what});
            }
        }
    }
    return out;
}

inline std::vector<std::string> logged_names(const scripted::RunResult& run,
                                             std::initializer_list<std::string_view> words) {
    std::vector<std::string> out;
    for (const LoggedEvent& e : logged(run, words)) {
        out.push_back(e.what);
    }
    return out;
}

// Compares with tests/golden/NAME.txt, or rewrites it when AXISPROBE_UPDATE_GOLDEN=1.
inline void expect_golden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(AXISPROBE_TEST_DATA) + "/golden/" + name + ".txt";
    const char* update = std::getenv("AXISPROBE_UPDATE_GOLDEN");
    if (update != nullptr && std::string_view(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing; run with AXISPROBE_UPDATE_GOLDEN=1";
    const std::string expected((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(expected == actual) << name << " differs from " << path
                                    << "; the run gave:\n" << actual;
}

}  // namespace axisprobe::testing
