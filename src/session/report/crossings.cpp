// Crossings: jumps timed over a window either side, in fixed rings.
#include "report/crossings.h"

#include <algorithm>
#include <cstdlib>

namespace axisprobe::report {

Crossings::Crossings() = default;

void Crossings::time_jump(const Jump& jump, const Change& after) {
    // The way the axis went on each side of the jump, the jump itself left out, over that
    // side's time; the faster side's speed. A side that went less than crossing_min_way
    // (a count of jitter at rest) has none, so that a pot that jumps with the stick still on
    // both sides (never a hand) gives none.
    const auto side = [](std::int64_t way, std::int64_t us) {
        return us > 0 && way >= crossing_min_way
                   ? static_cast<double>(way) * 1e6 / static_cast<double>(us)
                   : 0.0;
    };
    const double speed = std::max(
        side(jump.way - jump.before.way, jump.t_us - jump.before.t_us),
        side(after.way - jump.way - std::abs(jump.to - jump.from), after.t_us - jump.t_us));
    if (speed <= 0) {
        return;
    }
    for (int c = std::min(jump.from, jump.to) + 1; c < std::max(jump.from, jump.to); ++c) {
        double& slowest = slowest_[static_cast<std::size_t>(c)];
        slowest = slowest == 0 ? speed : std::min(slowest, speed);
    }
}

Crossings::Change Crossings::count_before(std::int64_t t_us) const {
    Change held = changes_size_ > 0 ? changes_[changes_first_] : last_;
    held.t_us = std::max(held.t_us, t_us);
    return held;
}

void Crossings::answered_anew(std::int64_t t_us, int count) {
    const bool changed = !known_ || count != last_.count;
    const Change now{t_us, count, known_ ? last_.way + std::abs(count - last_.count) : last_.way};
    // A jump whose window has ended before this read: the count held at its end is the
    // last one.
    while (jumps_size_ > 0 && t_us - jumps_[jumps_first_].t_us >= crossing_window_us) {
        const Jump& jump = jumps_[jumps_first_];
        time_jump(jump, Change{jump.t_us + crossing_window_us, last_.count, last_.way});
        jumps_first_ = (jumps_first_ + 1) % ring_size;
        --jumps_size_;
    }
    const std::int64_t window_start_us = t_us - crossing_window_us;
    if (known_ && std::abs(count - last_.count) >= 2) {
        // The changes older than the one held crossing_window_us ago are done with.
        while (changes_size_ >= 2 &&
               changes_[(changes_first_ + 1) % ring_size].t_us <= window_start_us) {
            changes_first_ = (changes_first_ + 1) % ring_size;
            --changes_size_;
        }
        if (jumps_size_ == ring_size) {
            time_jump(jumps_[jumps_first_], now);
            jumps_first_ = (jumps_first_ + 1) % ring_size;
            --jumps_size_;
        }
        jumps_[(jumps_first_ + jumps_size_) % ring_size] =
            Jump{last_.count, count, t_us, last_.way, count_before(window_start_us)};
        ++jumps_size_;
    }
    if (changed) {
        if (changes_size_ == ring_size) {
            changes_first_ = (changes_first_ + 1) % ring_size;
            --changes_size_;
        }
        changes_[(changes_first_ + changes_size_) % ring_size] = now;
        ++changes_size_;
    }
    known_ = true;
    last_ = now;
}

void Crossings::silent() {
    for (; jumps_size_ > 0; --jumps_size_) {
        const Jump& jump = jumps_[jumps_first_];
        time_jump(jump, Change{std::min(jump.t_us + crossing_window_us, last_.t_us), last_.count,
                               last_.way});
        jumps_first_ = (jumps_first_ + 1) % ring_size;
    }
    changes_size_ = 0;
    known_ = false;
}

}  // namespace axisprobe::report
