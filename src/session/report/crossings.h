// Crossings: how fast an axis went over the counts it jumped, for telling a worn track
// (crossed slowly, still never read) from a quick move (which skips counts).
#pragma once

#include <array>
#include <cstdint>

#include "report/figures.h"

namespace axisprobe::report {

// A jump of two counts or more between one answered read and the next is timed over
// crossing_window_us on each side: the way the count went there (every change, so that a
// turn within the window does not hide a fast move), the jump itself left out, over that
// time; the faster side gives the speed (a worn track's wiper stands still on one side).
// A jump with the count still on both sides is not timed. Each count jumped over keeps its slowest
// crossing. Memory is fixed: the axis's recent changes and jumps in small rings (when
// a ring is full, the oldest change stands for the time before it, and the oldest jump
// is timed at once).
class Crossings {
public:
    Crossings();

    void answered(std::int64_t t_us, int count);
    // The axis went silent: its jumps are timed up to its last answer, and its way before
    // the next one is unknown.
    void silent();

    // Counts a second; 0: never jumped over (or never timed).
    double slowest(int count) const { return slowest_[static_cast<std::size_t>(count)]; }

private:
    struct Change {
        std::int64_t t_us = 0;
        int count = 0;
        std::int64_t way = 0;  // counts gone so far, every change's size added
    };
    struct Jump {
        int from = 0;
        int to = 0;
        std::int64_t t_us = 0;
        std::int64_t way = 0;  // up to the jump
        Change before;
    };
    static constexpr std::size_t ring_size = 64;

    void time_jump(const Jump& jump, const Change& after);
    Change count_before(std::int64_t t_us) const;

    std::array<double, count_values> slowest_{};
    std::array<Change, ring_size> changes_{};
    std::size_t changes_head_ = 0;  // the next to write
    std::size_t changes_size_ = 0;
    std::array<Jump, ring_size> jumps_{};
    std::size_t jumps_first_ = 0;
    std::size_t jumps_size_ = 0;
    bool known_ = false;  // last_ holds the axis's last answer
    Change last_;
};

}  // namespace axisprobe::report
