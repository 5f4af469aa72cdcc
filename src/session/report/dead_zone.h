// Dead-zone advice: the radial dead zones a game should take for this stick, as fractions of
// the travel from the middle of the counts to their end, the way games set them.
#pragma once

#include <optional>
#include <string>

#include "report/figures.h"

namespace axisprobe::report {

// The middle of an axis's counts and the travel from it to either end: a game reads count 0
// and 255 as full deflection and 127.5 as centred.
inline constexpr double travel_middle = (count_values - 1) / 2.0;

struct DeadZones {
    // The inner dead zone, in whole percent rounded up: it covers every reading at rest,
    // measured from the middle: the rest periods' centres (drift) and beyond them the
    // noise, the largest spike or the creep of a rest; none without a rest on both axes.
    std::optional<int> inner_percent;
    // The outer dead zone, in whole percent rounded down: the nearest the stick's edge comes
    // to the middle over the sectors reached, past which the stick gives all it has in every
    // direction (a clipped stick saturates there); none with fewer than
    // circularity_min_sectors reached.
    std::optional<int> outer_percent;
};

DeadZones dead_zones(const Figures& f);

// The line a user types into a game's settings, "inner 7 %, outer 94 %"; a zone that is not
// known is "?", as "inner ?, outer 94 %".
std::string dead_zone_line(const DeadZones& d);

}  // namespace axisprobe::report
