// Reading whole-program scenario runs back, for every test that looks at one: a snapshot's
// text and colour grid and its pixels, a snapshot by name, and the timed lines of
// events.log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/run.h"
#include "machine/utf8.h"

namespace axisprobe::testing {

// The title screen waits for a key; a scenario that starts with this has it passed.
inline constexpr std::string_view past_title = "at 0.1 key Enter\n";

// One snapshot's text form split into cells. Columns and rows count from 1.
class ScreenText {
public:
    explicit ScreenText(const harness::Snapshot& snap) : snap_(&snap) {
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
                into->push_back(decode(std::string_view(line).substr(3, line.size() - 4)));
            }
        }
    }

    // "mode vga16 grid 80x60 window 1-60 cursor 21,1 colour 15"
    const std::string& header() const { return header_; }
    // The characters of columns column to column + length - 1, as UTF-8.
    std::string text(int row, int column, int length) const {
        return slice(text_, row, column, length);
    }
    // A whole row, as many characters as the grid has columns.
    std::string row(int r) const { return text(r, 1, 80); }
    // One hex digit per cell, '.' for a cell never printed.
    std::string colours(int row, int column, int length) const {
        return slice(colours_, row, column, length);
    }
    std::uint8_t pixel(int x, int y) const {
        return snap_->picture[static_cast<std::size_t>(y * snap_->width + x)];
    }

private:
    static std::u32string decode(std::string_view s) {
        std::u32string out;
        while (!s.empty()) {
            out += take_utf8(s);
        }
        return out;
    }
    static std::string slice(const std::vector<std::u32string>& grid, int row, int column,
                             int length) {
        if (row < 1 || static_cast<std::size_t>(row) > grid.size()) {
            return "<no row " + std::to_string(row) + ">";
        }
        std::string out;
        for (const char32_t c : grid[static_cast<std::size_t>(row - 1)].substr(
                 static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length))) {
            append_utf8(out, c);
        }
        return out;
    }

    const harness::Snapshot* snap_;
    std::string header_;
    std::vector<std::u32string> text_;
    std::vector<std::u32string> colours_;
};

inline const harness::Snapshot& snapshot(const std::vector<harness::Snapshot>& snapshots,
                                         std::string_view name) {
    for (const harness::Snapshot& s : snapshots) {
        if (s.name == name) {
            return s;
        }
    }
    ADD_FAILURE() << "no snapshot " << name;
    static const harness::Snapshot none{};
    return none;
}

inline const harness::Snapshot& snapshot(const harness::RunResult& run, std::string_view name) {
    return snapshot(run.snapshots, name);
}

struct LoggedEvent {
    double time_s;
    std::string what;
};

// The events.log lines whose event starts with one of the given words ("tone", "beep",
// "mode text"), in their order.
inline std::vector<LoggedEvent> logged(std::string_view events_log,
                                       std::initializer_list<std::string_view> words) {
    std::vector<LoggedEvent> out;
    std::istringstream in{std::string(events_log)};
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        const std::string what = line.substr(space + 1);
        for (const std::string_view word : words) {
            if (what.rfind(word, 0) == 0) {
                out.push_back({std::stod(line.substr(0, space)), what});
                break;
            }
        }
    }
    return out;
}

inline std::vector<LoggedEvent> logged(const harness::RunResult& run,
                                       std::initializer_list<std::string_view> words) {
    return logged(run.events_log, words);
}

inline std::vector<std::string> logged_names(const harness::RunResult& run,
                                             std::initializer_list<std::string_view> words) {
    std::vector<std::string> out;
    for (const LoggedEvent& e : logged(run, words)) {
        out.push_back(e.what);
    }
    return out;
}

// The times of the logged events that start with the word.
inline std::vector<double> logged_times(const harness::RunResult& run, std::string_view word) {
    std::vector<double> out;
    for (const LoggedEvent& e : logged(run, {word})) {
        out.push_back(e.time_s);
    }
    return out;
}

}  // namespace axisprobe::testing
