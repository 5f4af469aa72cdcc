// The verdicts: each figure of a session in a few words and what it says about the stick,
// as data with a stable code, the one list that the text report, the picture and the JSON
// all show.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/figures.h"

namespace axisprobe::report {

enum class Level { fine, note, fault };

// A level as report.json names it ("fine", "note", "fault"), the level such a name
// names (none for another word), and the colour the pictures give it.
const char* level_name(Level level);
std::optional<Level> level_named(std::string_view name);
int level_colour(Level level);
enum class Section { session, x_axis, y_axis, stick, buttons };

struct Verdict {
    Section section = Section::session;
    std::string code;     // "gap_worn": a stable lower-case name, listed in the README
    std::string label;    // "X gap", "button A"
    std::string figures;  // "counts 118 to 124 never read"
    std::string meaning;  // "a worn or dirty track, ..."; empty when the figures say it all
    Level level = Level::fine;
    std::optional<int> axis;    // the axis it is about, if one
    std::optional<int> button;  // the button it is about, if one
};

// At most this many gaps of an axis get a line of their own; the rest are counted.
inline constexpr int gaps_named = 5;

// The verdict rules' thresholds.
// A range of at most dead_span_counts over a session in which the other axis read
// moved_counts different counts, or a button was pressed, is a dead axis.
inline constexpr int dead_span_counts = 2;
inline constexpr int moved_counts = 20;
// Silent for this long to the end after answering: the axis was lost.
inline constexpr double lost_min_s = 0.5;
// Less time than this of the monitor running is too short to judge rests, gaps and roundness.
inline constexpr double short_session_s = 3;
// A gap crossed at no more than this share of a count a read would have been read.
inline constexpr double worn_counts_per_read = 0.5;
// Two gaps of at least dead_zone_min_counts, of about one width, either side of a run of
// at most dead_zone_centre_counts read at the rest, are a centre dead zone.
inline constexpr int dead_zone_centre_counts = 3;
inline constexpr int dead_zone_min_counts = 2;
// Spikes are a fault from this many on, coming at least once in spikes_fault_every_s of rest.
inline constexpr int spikes_fault_count = 3;
inline constexpr double spikes_fault_every_s = 10;
// Jitter is a fault from this many ways back on.
inline constexpr int jitter_fault_count = 10;
// A complete test's coverage.
inline constexpr double covered_percent = 90;

// In the order the report reads: the session, X, Y, the stick as a whole, the buttons.
std::vector<Verdict> verdicts(const Figures& f);

// The same in the order the picture and the JSON show them: faults, then notes, then what
// is fine, each in the report's order.
std::vector<Verdict> verdicts_by_level(const Figures& f);

// "figures: meaning", or the figures alone.
std::string verdict_words(const Verdict& v);

// The line report.txt prints for it, unwrapped: "X gap counts 118 to 124 never read: ...".
std::string verdict_line(const Verdict& v);

}  // namespace axisprobe::report
