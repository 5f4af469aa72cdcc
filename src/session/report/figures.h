// Figures: what a session's report says about a stick, as plain values that the JSON, the
// words and the picture are all made from.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace axisprobe::report {

// An axis counts 0 to 255; the axes are 0 X and 1 Y, the fire buttons 0 A and 1 B.
inline constexpr int count_values = 256;
inline constexpr int axis_x = 0;
inline constexpr int axis_y = 1;
inline constexpr int button_a = 0;
inline constexpr int button_b = 1;

// A still period: at least still_min_us in which max - min of each axis's counts stays
// within still_counts. Rest periods are the still periods whose centre lies within
// rest_reach_counts of the rest position on both axes.
inline constexpr std::int64_t still_min_us = 1'000'000;
inline constexpr int still_counts = 6;
inline constexpr int rest_reach_counts = 16;

// A spike: a still window's counts leave its range and come back into it within
// spike_max_us (a hand's move away and back takes several times as long). The window goes
// on across it, its time held at the place the spike left, and the spike is counted.
// Only a window that has lasted spike_window_min_us looks for spikes.
inline constexpr std::int64_t spike_max_us = 25'000;
inline constexpr std::int64_t spike_window_min_us = 100'000;

// Jitter: while an axis moves one way, its count goes back by jitter_min_counts or more
// and then goes on past where it turned within jitter_window_us. A way back longer than
// jitter_turn_counts, or one that does not go on in time, is a turn of the stick.
inline constexpr int jitter_min_counts = 3;
inline constexpr int jitter_turn_counts = 16;
inline constexpr std::int64_t jitter_window_us = 100'000;

// A gap's crossing speed: the axis's speed over crossing_window_us either side of the jump
// over it, the jump left out (a worn track's wiper sticks, then jumps, while the stick
// moves on at its own speed on both sides), the slowest crossing the gap's.
inline constexpr std::int64_t crossing_window_us = 100'000;
inline constexpr std::int64_t crossing_min_way = 2;

// Reads further apart than this are no monitor running between them (a title, a help
// page): the monitor's time is the sum of the spans between reads up to this long.
inline constexpr std::int64_t monitor_pause_us = 250'000;

// The map's blocks: the counts in cells of 8 x 8, 32 x 32 of them.
inline constexpr int coverage_cell_counts = 8;
inline constexpr int coverage_cells = count_values / coverage_cell_counts;

// Coverage is the share of a whole test's path reached: the gate's edge, times both axes
// through the centre. The edge is 36 arcs of 10 degrees from +X, each of 10 one-degree
// steps; a step is reached at the edge by a position at least edge_share_of_median of
// the sectors' median distance out, an arc when more than half of its steps are. Each
// axis through the centre is two halves, each in steps of axis_step_counts out to
// the edge, a step reached by a position within axis_band_counts of the axis.
inline constexpr double edge_share_of_median = 0.8;
inline constexpr int edge_arcs = 36;
inline constexpr int edge_steps_per_arc = 10;
inline constexpr int axis_step_counts = 8;
inline constexpr int axis_band_counts = 8;

// Circularity: sectors of 10 degrees around the centre, sector 0 centred on +X (so the ends
// of both axes fall in the middle of a sector). A sector is reached by a position at least
// rest_reach_counts from the centre (the rest's own jitter reaches no sector); the error
// needs circularity_min_sectors of them.
inline constexpr int sector_count = 36;
inline constexpr int circularity_min_sectors = 30;
// The error is the mean over sector grids turned by a share of a sector each, so that a
// shape reads the same however it is turned; a sector whose farthest point lies within
// half the median distance was not reached at the edge (a second rest place, a move
// through the middle) and counts as not reached.
inline constexpr int sector_grid_turns = 8;
inline constexpr double sector_edge_share = 0.5;

// A second place the stick comes to rest at: still periods more than rest_reach_counts
// from the rest but within rest_place_reach_counts of it (further out is the user holding
// the stick, not its spring), at least rest_place_periods of them and rest_place_min_us
// of still time. At most rest_places_max places are told.
inline constexpr int rest_place_reach_counts = 48;
inline constexpr int rest_place_periods = 2;
inline constexpr std::int64_t rest_place_min_us = 2'000'000;
inline constexpr int rest_places_max = 4;

// An end count, reached with the other axis spread over at least saturation_arc_counts:
// the stick is held flat at the port's end over a wide arc.
inline constexpr int saturation_arc_counts = 64;

// A press shorter than this, or one that starts this soon after the last release, bounced.
inline constexpr std::int64_t bounce_us = 10'000;

// A run of counts never read, both ends included.
struct Gap {
    int first = 0;
    int last = 0;
    bool operator==(const Gap&) const = default;
};

// Counts a second: the slowest crossing of each gap (see crossing_reach_counts); none
// when no crossing could be timed (the axis went silent over it).
struct GapCrossing {
    std::optional<double> counts_per_second;
};

// Departures from a rest that came back (see spike_max_us), over the rest periods.
struct Spikes {
    int count = 0;
    int largest = 0;  // counts from the middle of the rest's range
};

// Ways back while moving (see jitter_min_counts).
struct Jitter {
    int count = 0;
    int largest = 0;  // counts
};

// The largest trend within one rest period: its counts over the period and a second.
struct Creep {
    double counts = 0;
    double per_second = 0;
    double period_s = 0;
};

// The rest of one axis, over the rest periods.
struct Rest {
    double centre = 0;  // time-weighted mean count
    int noise = 0;      // largest max - min within one rest period, its creep taken off
    double drift = 0;   // highest_centre - lowest_centre
    int periods = 0;
    double lowest_centre = 0;  // of one rest period
    double highest_centre = 0;
    double seconds = 0;  // of the rest periods
    Spikes spikes;
    std::optional<Creep> creep;  // none without a trend of creep_min_counts
};

// A trend over a rest period of this many counts, in a period of at least creep_min_us,
// that a straight line explains (creep_fit of the variance: a single step of the counts
// is at most 0.75), is creep.
inline constexpr double creep_min_counts = 2.5;
inline constexpr double creep_fit = 0.8;
inline constexpr std::int64_t creep_min_us = 2'000'000;

struct AxisFigures {
    std::bitset<count_values> read;  // every count the axis answered with
    // None when the axis never answered.
    std::optional<int> min;
    std::optional<int> max;
    std::vector<Gap> gaps;                 // between min and max, lowest first
    std::vector<GapCrossing> crossings;    // one a gap
    std::optional<Rest> rest;              // none without a still period
    std::optional<double> last_count_s;    // when it last answered, from the start
    std::optional<double> silent_since_s;  // silent from then to the end, after answering
    std::int64_t reads = 0;
    Jitter jitter;

    bool answered() const { return min.has_value(); }
    std::optional<int> range() const {
        if (!min) {
            return std::nullopt;
        }
        return *max - *min;
    }
};

struct Point {
    double x = 0;
    double y = 0;
};

// The farthest position of one sector, at r counts from the centre; r 0: not reached.
struct Sector {
    double r = 0;
    int x = 0;
    int y = 0;
};

struct Circularity {
    double error_percent = 0;
    int sectors = 0;  // reached
};

// A place the stick came to rest at: the rest first, then the others by still time.
struct RestPlace {
    Point centre;
    double seconds = 0;
    int periods = 0;
};

// Where each axis is held at an end count: the other axis's spread there.
struct Saturation {
    int axis = 0;
    int end = 0;     // 0 or 255
    int spread = 0;  // of the other axis's counts, max - min
};

struct ButtonFigures {
    int presses = 0;
    int bounces = 0;
    std::optional<double> shortest_ms;  // of the presses released; none without one
};

// Every position (X, Y count) read while both axes answered: bit y * 256 + x.
using PositionMap = std::bitset<count_values * count_values>;

struct Figures {
    double duration_s = 0;
    double monitor_s = 0;  // the time the monitor ran (monitor_pause_us)
    // From the first count read to the end: how long the stick was watched. Unlike
    // monitor_s it does not hang on how evenly a host ran its passes, so a session and the
    // replay of its recording judge its length alike.
    double readings_s = 0;
    std::int64_t passes = 0;                  // reads of the axis read most
    std::optional<double> passes_per_second;  // over monitor_s; none without it
    std::array<bool, 2> buttons_used{};       // pressed at least once

    std::array<AxisFigures, 2> axes;
    std::optional<Point> rest_position;  // the rest of both axes
    std::vector<RestPlace> rest_places;  // the rest first; empty without one

    // Every position read, an axis that went silent standing at its last count.
    PositionMap reached;
    int cells_reached = 0;                   // of the map's blocks
    std::optional<double> coverage_percent;  // none without a position
    double edge_percent = 0;                 // of the edge's arcs reached at the edge
    double axes_percent = 0;                 // of both axes' steps through the centre

    // Where the sectors are measured from: the rest position, or without one the middle of
    // the counts reached; none without a position.
    std::optional<Point> circle_centre;
    bool circle_centre_is_rest = false;
    std::array<Sector, sector_count> sectors{};
    int sectors_reached = 0;
    double median_r = 0;  // of the sectors reached
    std::optional<Circularity> circularity;
    std::vector<Saturation> saturation;

    std::array<ButtonFigures, 2> buttons;
};

}  // namespace axisprobe::report
