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

// Coverage: the counts in cells of 8 x 8, 32 x 32 of them.
inline constexpr int coverage_cell_counts = 8;
inline constexpr int coverage_cells = count_values / coverage_cell_counts;

// Circularity: sectors of 10 degrees around the centre, sector 0 centred on +X (so the ends
// of both axes fall in the middle of a sector). A sector is reached by a position at least
// rest_reach_counts from the centre (the rest's own jitter reaches no sector); the error
// needs circularity_min_sectors of them.
inline constexpr int sector_count = 36;
inline constexpr int circularity_min_sectors = 30;

// A press shorter than this, or one that starts this soon after the last release, bounced.
inline constexpr std::int64_t bounce_us = 10'000;

// A run of counts never read, both ends included.
struct Gap {
    int first = 0;
    int last = 0;
    bool operator==(const Gap&) const = default;
};

// The rest of one axis, over the rest periods.
struct Rest {
    double centre = 0;          // time-weighted mean count
    int noise = 0;              // largest max - min within one rest period
    double drift = 0;           // highest_centre - lowest_centre
    int periods = 0;
    double lowest_centre = 0;   // of one rest period
    double highest_centre = 0;
};

struct AxisFigures {
    std::bitset<count_values> read;  // every count the axis answered with
    // None when the axis never answered.
    std::optional<int> min;
    std::optional<int> max;
    std::vector<Gap> gaps;     // between min and max, lowest first
    std::optional<Rest> rest;  // none without a still period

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

struct ButtonFigures {
    int presses = 0;
    int bounces = 0;
    std::optional<double> shortest_ms;  // of the presses released; none without one
};

// Every position (X, Y count) read while both axes answered: bit y * 256 + x.
using PositionMap = std::bitset<count_values * count_values>;

struct Figures {
    double duration_s = 0;
    std::int64_t passes = 0;                 // reads of the axis read most
    std::optional<double> passes_per_second;  // none for a session of no length

    std::array<AxisFigures, 2> axes;
    std::optional<Point> rest_position;  // the rest of both axes

    PositionMap reached;
    int cells_reached = 0;
    std::optional<double> coverage_percent;  // none without a position

    // Where the sectors are measured from: the rest position, or without one the middle of
    // the counts reached; none without a position.
    std::optional<Point> circle_centre;
    bool circle_centre_is_rest = false;
    std::array<Sector, sector_count> sectors{};
    int sectors_reached = 0;
    double median_r = 0;  // of the sectors reached
    std::optional<Circularity> circularity;

    std::array<ButtonFigures, 2> buttons;
};

}  // namespace axisprobe::report
