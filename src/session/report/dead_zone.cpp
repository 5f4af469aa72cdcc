// Dead-zone advice from the rests and the gate's edge, both measured from the middle of the
// counts and scaled by the travel to their end, both axes together (radially).
#include "report/dead_zone.h"

#include <algorithm>
#include <cmath>

namespace axisprobe::report {

namespace {

// The farthest a reading at rest comes from the middle on one axis: the farther rest
// period's centre and, beyond it, the most a rest's counts leave it by: its noise, its
// largest spike or its creep.
double rest_reach(const Rest& r) {
    const double beyond =
        std::max({static_cast<double>(r.noise), static_cast<double>(r.spikes.largest),
                  r.creep ? std::abs(r.creep->counts) : 0.0});
    return std::max(std::abs(r.highest_centre - travel_middle),
                    std::abs(r.lowest_centre - travel_middle)) +
           beyond;
}

}  // namespace

DeadZones dead_zones(const Figures& f) {
    DeadZones d;
    const auto& x = f.axes[axis_x].rest;
    const auto& y = f.axes[axis_y].rest;
    if (x && y) {
        const double reach = std::hypot(rest_reach(*x), rest_reach(*y)) / travel_middle;
        // A hair below a whole percent is that percent, not the next.
        d.inner_percent = std::min(100, static_cast<int>(std::ceil(reach * 100 - 1e-6)));
    }
    if (f.sectors_reached >= circularity_min_sectors) {
        double nearest = 2;
        for (const Sector& s : f.sectors) {
            if (s.r > 0) {
                nearest = std::min(
                    nearest, std::hypot(s.x - travel_middle, s.y - travel_middle) / travel_middle);
            }
        }
        d.outer_percent = std::min(100, static_cast<int>(std::floor(nearest * 100 + 1e-6)));
    }
    return d;
}

std::string dead_zone_line(const DeadZones& d) {
    const auto percent = [](const std::optional<int>& p) {
        return p ? std::to_string(*p) + " %" : std::string("?");
    };
    return "inner " + percent(d.inner_percent) + ", outer " + percent(d.outer_percent);
}

}  // namespace axisprobe::report
