// The verdicts: each figure of a session in a few words and what it says about the stick,
// the one wording that the text report and the picture both show.
#pragma once

#include <string>
#include <vector>

#include "report/figures.h"

namespace axisprobe::report {

enum class Level { fine, note, fault };
enum class Section { session, x_axis, y_axis, stick, buttons };

struct Verdict {
    Section section = Section::session;
    std::string label;    // "X gap", "button A"
    std::string figures;  // "counts 118 to 124 never read"
    std::string meaning;  // "a worn or dirty track, ..."; empty when the figures say it all
    Level level = Level::fine;
};

// At most this many gaps of an axis get a line of their own; the rest are counted.
inline constexpr int gaps_named = 5;

// In the order the report reads: the session, X, Y, the stick as a whole, the buttons.
std::vector<Verdict> verdicts(const Figures& f);

// "figures: meaning", or the figures alone.
std::string verdict_words(const Verdict& v);

}  // namespace axisprobe::report
