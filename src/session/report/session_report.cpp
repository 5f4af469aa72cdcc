// SessionReport: O(1) work a read, and the figures worked out from the fixed tables at the end.
#include "report/session_report.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace axisprobe::report {

namespace {

constexpr double us_per_s = 1e6;

// Row by row, x fastest: (3, 2) is bit 2 * count_values + 3. Both arguments must be in 0 to
// count_values - 1, or the bit belongs to another position or to none.
std::size_t position_bit(int x, int y) { return static_cast<std::size_t>(y * count_values + x); }

// Cuts the centre down to a whole count before dividing; the clamp keeps a centre at the top of
// the range inside the last cell.
int cell_of(double centre) {
    const int cell = static_cast<int>(centre) / SessionReport::rest_cell_counts;
    return std::clamp(cell, 0, SessionReport::rest_cells - 1);
}

}  // namespace

// last_us_ starts at the start time, so an event stamped earlier is taken as happening at the
// start.
SessionReport::SessionReport(std::int64_t start_us)
    : start_us_(start_us),
      last_us_(start_us),
      still_table_(static_cast<std::size_t>(rest_cells * rest_cells)) {}

// Keeps time from running backwards for reads and buttons alike: after an event at 100, one
// stamped 90 is taken as 100. The durations worked out from its results are therefore never
// negative.
std::int64_t SessionReport::forward(std::int64_t t_us) {
    last_us_ = std::max(last_us_, t_us);
    return last_us_;
}

// The first position sets both ends, because min and max mean nothing while empty is true.
void SessionReport::Span::add(const std::array<int, 2>& position) {
    for (std::size_t a = 0; a < 2; ++a) {
        min[a] = empty ? position[a] : std::min(min[a], position[a]);
        max[a] = empty ? position[a] : std::max(max[a], position[a]);
    }
    empty = false;
}

// Adding the two corners is enough to take in the whole of the other span. An empty one is
// skipped, or its unset corners would widen this one.
void SessionReport::Span::add(const Span& other) {
    if (!other.empty) {
        add(other.min);
        add(other.max);
    }
}

// Ends the current block of the window. The ring keeps the spans of the last edge_blocks blocks,
// so the inner span never gets the first or the latest ones, where the stick may still be settling
// or already leaving. With edge_blocks at 2, finishing block 4 pushes out block 2, the first to
// join; blocks 0 and 1 are dropped.
void SessionReport::finish_block(Window& w) {
    const auto slot = static_cast<std::size_t>(w.block % edge_blocks);
    // The block leaving the ring joins the inner span, unless it is one of the first.
    if (w.block - edge_blocks >= edge_blocks) {
        w.inner.add(w.ring[slot]);
    }
    w.ring[slot] = w.block_span;
    ++w.block;
    w.block_span = Span{};
    // The position held across the block's edge belongs to the new block too, even if no change
    // comes during it.
    w.block_span.add(w.at);
}

// Finishes the blocks that ended by t_us, all with the position held now, so it must run before
// w.at changes.
void SessionReport::advance_blocks(Window& w, std::int64_t t_us) {
    const std::int64_t target = (t_us - w.start_us) / block_us;
    // One pass for the block under way, which may hold several positions, then edge_blocks more to
    // fill the ring with the held one. A long hold thus costs no more than a short one.
    for (int i = 0; i <= edge_blocks && w.block < target; ++i) {
        finish_block(w);
    }
    if (w.block < target) {
        // The ring and every block up to the target hold one position, so the rest of the
        // way changes nothing but the inner span, which the blocks leaving the ring join.
        if (target - 1 - edge_blocks >= edge_blocks) {
            w.inner.add(w.at);
        }
        // Jumping ahead leaves the ring's slots out of step with the block numbers, which does not
        // matter while they all hold the same span.
        w.block = target;
    }
}

// Adds the time since the last hold, at the unchanged position w.at, to the window's sums. They
// are integrals over time, not sums over reads, so uneven read times do not skew the centre or the
// slope.
void SessionReport::hold(Window& w, std::int64_t t_us) {
    const std::int64_t held_us = t_us - w.last_us;
    if (held_us > 0) {
        constexpr double s_per_us = 1 / us_per_s;
        const double t1 = static_cast<double>(w.last_us - w.start_us) * s_per_us;
        const double t2 = static_cast<double>(t_us - w.start_us) * s_per_us;
        const double dt = t2 - t1;
        const double squares = dt * (t1 + t2) / 2;  // of t dt over the hold
        w.t_s2 += squares;
        // The integral of t squared. A hold from 2 s to 4 s adds 2 * (2 + 4) / 2 = 6 to t_s2 and 2
        // * (4 + 8 + 16) / 3 = 18.7 here.
        w.t2_s3 += dt * (t1 * t1 + t1 * t2 + t2 * t2) / 3;
        for (std::size_t a = 0; a < 2; ++a) {
            w.count_us[a] += held_us * w.at[a];
            // Counts are taken from the window's first position, which keeps the sums small and
            // the differences of products in still_period accurate. The slope and the variance do
            // not depend on that choice.
            const double c = w.at[a] - w.ref[a];
            w.c_s[a] += dt * c;
            w.cc_s[a] += dt * c * c;
            w.tc_s2[a] += squares * c;
        }
    }
    w.last_us = t_us;
    advance_blocks(w, t_us);
}

void SessionReport::hold_until(std::int64_t t_us) {
    if (window_.open) {
        hold(window_, t_us);
    }
}

// Both axes must have a count, since both are read here without a check. The new window starts
// with the position in its full span and its first block, so neither is empty.
void SessionReport::open_window(std::int64_t t_us) {
    window_ = Window{};
    window_.open = true;
    window_.start_us = t_us;
    window_.last_us = t_us;
    for (std::size_t a = 0; a < 2; ++a) {
        window_.at[a] = *counts_[a];
    }
    window_.ref = window_.at;
    window_.all.add(window_.at);
    window_.block_span.add(window_.at);
}

// What the window would give if it ended at t_us, or nothing if it is closed or shorter than
// still_min_us. It changes nothing in the window, so figures can ask for the one still open.
std::optional<SessionReport::StillPeriod> SessionReport::still_period(const Window& window,
                                                                      std::int64_t t_us) {
    if (!window.open || t_us - window.start_us < still_min_us) {
        return std::nullopt;
    }
    Window w = window;
    hold(w, t_us);  // the position from the last read on holds until t_us
    // The inner span leaves out the window's beginning and end; a window too short to have one
    // falls back on its full span.
    const Span& noise = w.inner.empty ? w.all : w.inner;
    StillPeriod period;
    period.time_us = t_us - w.start_us;
    const double time_s = static_cast<double>(period.time_us) / us_per_s;
    for (std::size_t a = 0; a < 2; ++a) {
        period.count_us[a] = w.count_us[a];
        period.noise[a] = noise.max[a] - noise.min[a];
        period.spikes[a] = w.spikes[a];
        period.spike_largest[a] = w.spike_largest[a];
        // The slope of the least-squares line through the counts over time, times the
        // period's length, and the share of the counts' variance it explains.
        const double time_spread = time_s * w.t2_s3 - w.t_s2 * w.t_s2;
        const double count_spread = time_s * w.cc_s[a] - w.c_s[a] * w.c_s[a];
        const double together = time_s * w.tc_s2[a] - w.t_s2 * w.c_s[a];
        // An axis that never moved has no spread, and the test keeps it out of the division. The
        // rest compares the squared correlation with creep_fit, multiplied out; a poor fit leaves
        // the trend at its default.
        if (time_spread <= 0 || count_spread <= 0 ||
            together * together < creep_fit * time_spread * count_spread) {
            continue;
        }
        // A steady climb of 4 counts in 10 s has time_spread 833.3 and together 333.3, so a slope
        // of 0.4 a second and a trend of 4. The sign gives the direction.
        period.trend[a] = together / time_spread * time_s;
        // A slow creep widens the span without being noise, so it is taken off: a noise of 5 with
        // a trend of -3.6 becomes 5 - 4 = 1. The fitted change can exceed the span, hence the
        // floor at 0.
        if (period.time_us >= creep_min_us && std::fabs(period.trend[a]) >= creep_min_counts) {
            const int trend = static_cast<int>(std::lround(std::fabs(period.trend[a])));
            period.noise[a] = std::max(period.noise[a] - trend, 0);
        }
    }
    return period;
}

// Files the window's period, if it was long enough, and marks it closed. Calling it with no window
// open does nothing, which axis_read relies on while an axis stays silent.
void SessionReport::close_window(std::int64_t t_us) {
    if (const auto period = still_period(window_, t_us)) {
        add(still_table_, *period);
    }
    window_.open = false;
}

// Merges a period into the cell its mean position falls in. The table is passed in so that
// fill_rest can add the open window's period to a copy of its own.
void SessionReport::add(std::vector<StillCell>& table, const StillPeriod& period) {
    std::array<double, 2> centre{};
    for (std::size_t a = 0; a < 2; ++a) {
        // The time-weighted mean: 1 s at 127 and 3 s at 128 give 127.75.
        centre[a] = static_cast<double>(period.count_us[a]) / static_cast<double>(period.time_us);
    }
    StillCell& cell =
        table[static_cast<std::size_t>(cell_of(centre[1]) * rest_cells + cell_of(centre[0]))];
    const double time_s = static_cast<double>(period.time_us) / us_per_s;
    for (std::size_t a = 0; a < 2; ++a) {
        cell.count_us[a] += period.count_us[a];
        cell.spikes[a] += period.spikes[a];
        cell.spike_largest[a] = std::max(cell.spike_largest[a], period.spike_largest[a]);
        const double trend = period.trend[a];
        // The creep with the largest change is kept, whichever way it went, along with its own
        // rate and length, so the three values describe the same period.
        if (period.time_us >= creep_min_us && std::fabs(trend) >= creep_min_counts &&
            (!cell.creep[a] || std::fabs(trend) > std::fabs(cell.creep[a]->counts))) {
            cell.creep[a] = Creep{trend, trend / time_s, time_s};
        }
        // Noise is the largest within one period. A shift between periods does not add to it; the
        // lowest and highest centres record that.
        cell.noise[a] = std::max(cell.noise[a], period.noise[a]);
        cell.lowest_centre[a] =
            cell.periods == 0 ? centre[a] : std::min(cell.lowest_centre[a], centre[a]);
        cell.highest_centre[a] =
            cell.periods == 0 ? centre[a] : std::max(cell.highest_centre[a], centre[a]);
    }
    cell.time_us += period.time_us;
    // Counted last, because a count of 0 above marks the first period, whose centre sets both
    // limits.
    ++cell.periods;
}

// Looks for jitter: a short step back during a movement. way is the direction, extreme the
// farthest count that way and back the deepest retreat since. It compares c with the held count,
// so axis_read must call it before storing c.
void SessionReport::follow(AxisTrack& track, int c, std::int64_t t_us) {
    if (!track.answering || !track.held) {
        // After a silence the direction is unknown, so a change across it counts neither as jitter
        // nor as a turn.
        track.way = 0;
        return;
    }
    const int previous = *track.held;
    if (track.way == 0) {
        if (c != previous) {
            track.way = c > previous ? 1 : -1;
            track.extreme = track.back = c;
            track.extreme_us = t_us;
        }
        return;
    }
    const int way = track.way;
    if ((c - track.extreme) * way > 0) {
        // Going up through 10, 14, 11, 15, the count passes the extreme 14 after falling to 11, so
        // the depth is 3. Without a retreat back equals extreme and the depth is 0.
        const int depth = (track.extreme - track.back) * way;
        if (depth >= jitter_min_counts && t_us - track.extreme_us <= jitter_window_us) {
            ++track.jitter.count;
            track.jitter.largest = std::max(track.jitter.largest, depth);
        }
        track.extreme = track.back = c;
        track.extreme_us = t_us;
    } else if ((track.back - c) * way > 0) {
        track.back = c;
        // A retreat that is too deep or comes too late is a real turn, so the direction flips and
        // tracking starts again from c. The time runs from when the extreme was first reached,
        // including any rest there.
        if ((track.extreme - c) * way > jitter_turn_counts ||
            t_us - track.extreme_us > jitter_window_us) {
            track.way = -way;
            track.extreme = c;
            track.extreme_us = t_us;
        }
    }
}

namespace {

// Whether the window's range holds count c on axis a.
bool in_range(const std::array<int, 2>& min, const std::array<int, 2>& max, std::size_t a, int c) {
    // Tests the range as it would be with c added, so it can grow only to still_counts. If that
    // were 4, a range of 100 to 102 would take 98 but not 97.
    return std::max(max[a], c) - std::min(min[a], c) <= still_counts;
}

}  // namespace

// Sorts a new count into one of three cases: the stick is still, it has left for a moment (a
// spike), or it has moved. Both axes must have a count. While a departure is pending the window's
// sums stand still, until it proves to be a spike or a move.
void SessionReport::still(std::int64_t now_us, std::size_t a, int c) {
    if (window_.open) {
        const Span& all = window_.all;
        if (departure_.away) {
            // Away too long for a spike, so it was a move: the old window ends when the stick
            // left, and the time away is not counted as still.
            if (now_us - departure_.away_us > spike_max_us) {
                departure_.away = false;
                close_window(departure_.away_us);
                open_window(now_us);
                return;
            }
            // Twice the distance from the middle of the range, then halved, so an odd sum is not
            // rounded too early: for 100 to 103 and a count of 110, |220 - 203| / 2 = 8.
            const int from_middle = std::abs(2 * c - all.min[a] - all.max[a]) / 2;
            if (!in_range(all.min, all.max, a, c)) {
                departure_.out[a] = true;
                departure_.largest[a] = std::max(departure_.largest[a], from_middle);
                return;
            }
            // This axis is back, but the spike ends only when the other one is in range too.
            const std::size_t other = 1 - a;
            if (!in_range(all.min, all.max, other, *counts_[other])) {
                return;
            }
            // Back in the range: a spike, its time held at the place it left.
            for (std::size_t b = 0; b < 2; ++b) {
                if (departure_.out[b]) {
                    ++window_.spikes[b];
                    window_.spike_largest[b] =
                        std::max(window_.spike_largest[b], departure_.largest[b]);
                }
            }
            departure_.away = false;
            hold_until(now_us);
        }
        if (in_range(all.min, all.max, a, c)) {
            if (c != window_.at[a]) {
                // The window's time is added up to a change of its position (a copy of the
                // window is held to its end when it ends).
                hold_until(now_us);
                window_.at[a] = c;
                window_.all.add(window_.at);
                window_.block_span.add(window_.at);
            }
            return;
        }
        // Only a window that has lasted long enough waits to see whether the stick comes back. A
        // younger one ends at once and a new one opens, as happens again and again while the stick
        // moves.
        if (now_us - window_.start_us >= spike_window_min_us) {
            departure_ = Departure{};
            departure_.away = true;
            departure_.away_us = now_us;
            departure_.out[a] = true;
            departure_.largest[a] = std::abs(2 * c - all.min[a] - all.max[a]) / 2;
            return;
        }
        close_window(now_us);
    }
    open_window(now_us);
}

// Takes one read of one axis; an empty count means the axis did not answer. The steps depend on
// their order: follow needs the previous count, and the reached map and still need the new one.
void SessionReport::axis_read(std::int64_t t_us, int axis, std::optional<std::int16_t> count) {
    if (axis != axis_x && axis != axis_y) {
        return;
    }
    const auto a = static_cast<std::size_t>(axis);
    const std::int64_t now_us = forward(t_us);
    // Reads of either axis keep the monitoring time running; a gap longer than monitor_pause_us is
    // left out whole.
    if (last_read_us_ && now_us - *last_read_us_ <= monitor_pause_us) {
        monitor_us_ += now_us - *last_read_us_;
    }
    last_read_us_ = now_us;
    ++reads_[a];
    AxisTrack& track = tracks_[a];
    if (!count) {
        // Marks the start of a silence once, and only for an axis that has answered before; the
        // next answer clears it.
        if (track.held && !track.silent_since_us) {
            track.silent_since_us = now_us;
        }
        track.crossings.silent();
        track.answering = false;
        counts_[a].reset();
        // A window needs both axes, so silence on one ends it. With a departure pending it ends
        // when the stick left, since no return was seen.
        close_window(departure_.away ? departure_.away_us : now_us);
        departure_.away = false;
        return;
    }
    if (!first_count_us_) {
        first_count_us_ = now_us;
    }
    // Negative counts become 0 and those too high the last count, so the bit sets below are never
    // indexed out of range.
    const int c = std::clamp(static_cast<int>(*count), 0, count_values - 1);
    if (!track.answering || c != *track.held) {
        follow(track, c, now_us);  // the same count changes nothing there
    }
    track.crossings.answered(now_us, c);
    track.held = c;
    track.answering = true;
    track.last_answer_us = now_us;
    track.silent_since_us.reset();
    counts_[a] = c;
    read_[a].set(static_cast<std::size_t>(c));
    // Uses the held counts, which outlast a silence, so a moving axis still marks positions
    // against the other's last known count. The still check below uses counts_, which a silence
    // empties.
    if (tracks_[0].held && tracks_[1].held) {
        reached_.set(position_bit(*tracks_[0].held, *tracks_[1].held));
    }
    if (counts_[0] && counts_[1]) {
        still(now_us, a, c);
    }
}

// Follows changes of state; a repeated state is ignored apart from its time. A bounce is a press
// too soon after a release or one let go too soon, and no press counts as more than one.
void SessionReport::button(std::int64_t t_us, int button, bool down) {
    if (button != button_a && button != button_b) {
        return;
    }
    Button& b = buttons_[static_cast<std::size_t>(button)];
    const std::int64_t now_us = forward(t_us);
    if (down == b.down) {
        return;
    }
    b.down = down;
    if (down) {
        ++b.presses;
        b.down_us = now_us;
        // With bounce_us at 10 ms, a release at 100 ms, a press at 104 and a release at 107 make
        // one bounce: the 4 ms gap counts, and the flag stops the 3 ms press from counting again.
        b.bounce_counted = b.up_us && now_us - *b.up_us < bounce_us;
        if (b.bounce_counted) {
            ++b.bounces;
        }
        return;
    }
    const std::int64_t pressed_us = now_us - b.down_us;
    if (pressed_us < bounce_us && !b.bounce_counted) {
        ++b.bounces;
    }
    // Bounces are included in the shortest press; a press not yet released is not.
    b.shortest_us = b.shortest_us ? std::min(*b.shortest_us, pressed_us) : pressed_us;
    b.up_us = now_us;
}

namespace {

// Still time and time-weighted counts summed over some cells.
struct Sums {
    std::int64_t time_us = 0;
    std::array<std::int64_t, 2> count_us{};
    // Needs some still time in the sums, as it divides by time_us.
    Point centre() const {
        return Point{static_cast<double>(count_us[0]) / static_cast<double>(time_us),
                     static_cast<double>(count_us[1]) / static_cast<double>(time_us)};
    }
};

}  // namespace

// Finds the rest position and the other rest places from the table of still periods. It works on a
// copy that includes the open window, so it leaves the session unchanged and can be called while
// it goes on.
void SessionReport::fill_rest(Figures& f, std::int64_t end_us) const {
    std::vector<StillCell> table = still_table_;
    // A departure not yet settled counts as a move here, so the window ends where it began.
    const std::int64_t still_end_us = departure_.away ? departure_.away_us : end_us;
    if (const auto period = still_period(window_, still_end_us)) {
        add(table, *period);
    }
    const auto index = [](int cx, int cy) {
        return static_cast<std::size_t>(cy * rest_cells + cx);
    };
    std::vector<bool> taken(table.size(), false);

    // The 3 x 3 cells with the most still time, of those not yet taken; the first of equals.
    const auto best_cluster = [&]() {
        Sums best;
        for (int cy = 0; cy < rest_cells; ++cy) {
            for (int cx = 0; cx < rest_cells; ++cx) {
                Sums sums;
                // A spot on a cell's border splits its time between neighbours, so each cell is
                // judged with those around it; at the table's edge there are fewer.
                for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, rest_cells - 1); ++ny) {
                    for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, rest_cells - 1);
                         ++nx) {
                        if (taken[index(nx, ny)]) {
                            continue;
                        }
                        const StillCell& cell = table[index(nx, ny)];
                        sums.time_us += cell.time_us;
                        sums.count_us[0] += cell.count_us[0];
                        sums.count_us[1] += cell.count_us[1];
                    }
                }
                if (sums.time_us > best.time_us) {
                    best = sums;
                }
            }
        }
        return best;
    };
    // The cells not yet taken whose own centre lies within rest_reach_counts of centre on
    // both axes, taken now.
    const auto take_around = [&](const Point& centre) {
        std::vector<std::size_t> cells;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const StillCell& cell = table[i];
            // Empty cells have no centre; skipping them also avoids dividing by a time of 0.
            if (taken[i] || cell.periods == 0) {
                continue;
            }
            const double t = static_cast<double>(cell.time_us);
            if (std::fabs(static_cast<double>(cell.count_us[0]) / t - centre.x) >
                    rest_reach_counts ||
                std::fabs(static_cast<double>(cell.count_us[1]) / t - centre.y) >
                    rest_reach_counts) {
                continue;
            }
            taken[i] = true;
            cells.push_back(i);
        }
        return cells;
    };
    const auto place_of = [&](const std::vector<std::size_t>& cells) {
        Sums sums;
        RestPlace place;
        for (const std::size_t i : cells) {
            sums.time_us += table[i].time_us;
            sums.count_us[0] += table[i].count_us[0];
            sums.count_us[1] += table[i].count_us[1];
            place.periods += table[i].periods;
        }
        place.centre = sums.centre();
        place.seconds = static_cast<double>(sums.time_us) / us_per_s;
        return place;
    };

    const Sums best = best_cluster();
    // No still period at all: rest_position stays unset, and figures centres the circle another
    // way.
    if (best.time_us == 0) {
        return;
    }
    const Point rest = best.centre();
    // This is the mean of the 3 x 3 cells, while each axis's rest centre below is the mean of the
    // cells taken around it, so the two can differ slightly.
    f.rest_position = rest;
    const std::vector<std::size_t> rest_cells_taken = take_around(rest);
    f.rest_places.push_back(place_of(rest_cells_taken));

    std::array<Rest, 2> rests{};
    std::int64_t time_us = 0;
    std::array<std::int64_t, 2> count_us{};
    for (const std::size_t i : rest_cells_taken) {
        const StillCell& cell = table[i];
        for (std::size_t a = 0; a < 2; ++a) {
            Rest& r = rests[a];
            r.noise = std::max(r.noise, cell.noise[a]);
            r.lowest_centre = r.periods == 0 ? cell.lowest_centre[a]
                                             : std::min(r.lowest_centre, cell.lowest_centre[a]);
            r.highest_centre = r.periods == 0 ? cell.highest_centre[a]
                                              : std::max(r.highest_centre, cell.highest_centre[a]);
            r.periods += cell.periods;
            r.spikes.count += cell.spikes[a];
            r.spikes.largest = std::max(r.spikes.largest, cell.spike_largest[a]);
            if (cell.creep[a] &&
                (!r.creep || std::fabs(cell.creep[a]->counts) > std::fabs(r.creep->counts))) {
                r.creep = cell.creep[a];
            }
            count_us[a] += cell.count_us[a];
        }
        time_us += cell.time_us;
    }
    for (std::size_t a = 0; a < 2; ++a) {
        Rest& r = rests[a];
        r.centre = static_cast<double>(count_us[a]) / static_cast<double>(time_us);
        // Drift is how far the centres of separate still periods lie apart: centres from 127.2 to
        // 129.0 give 1.8.
        r.drift = r.highest_centre - r.lowest_centre;
        r.seconds = static_cast<double>(time_us) / us_per_s;
        f.axes[a].rest = r;
    }

    // The other places, each the best of the still time left; those too far out, or too
    // seldom or too briefly come back to, are no rest places but are taken all the same.
    for (int tries = 0;
         tries < 4 * rest_places_max && static_cast<int>(f.rest_places.size()) < rest_places_max;
         ++tries) {
        const Sums next = best_cluster();
        if (next.time_us == 0) {
            break;
        }
        const RestPlace place = place_of(take_around(next.centre()));
        if (place.periods >= rest_place_periods &&
            place.seconds * us_per_s >= static_cast<double>(rest_place_min_us) &&
            std::fabs(place.centre.x - rest.x) <= rest_place_reach_counts &&
            std::fabs(place.centre.y - rest.y) <= rest_place_reach_counts) {
            f.rest_places.push_back(place);
        }
    }
}

// Fills in one axis's figures. If no count was ever read, the minimum and maximum stay unset and
// there are no gaps; the searches below rely on at least one count being there.
void SessionReport::fill_axis(Figures& f, std::size_t a) const {
    AxisFigures& axis = f.axes[a];
    axis.read = read_[a];
    axis.reads = reads_[a];
    const AxisTrack& track = tracks_[a];
    axis.jitter = track.jitter;
    if (read_[a].none()) {
        return;
    }
    Crossings crossings = track.crossings;
    crossings.silent();  // the jumps of the last moments, timed up to the end
    axis.last_count_s = static_cast<double>(track.last_answer_us - start_us_) / us_per_s;
    if (track.silent_since_us) {
        axis.silent_since_s = static_cast<double>(*track.silent_since_us - start_us_) / us_per_s;
    }
    int low = 0;
    while (!read_[a].test(static_cast<std::size_t>(low))) {
        ++low;
    }
    int high = count_values - 1;
    while (!read_[a].test(static_cast<std::size_t>(high))) {
        --high;
    }
    axis.min = low;
    axis.max = high;
    for (int c = low; c <= high; ++c) {
        if (read_[a].test(static_cast<std::size_t>(c))) {
            continue;
        }
        int last = c;
        // Ends at the latest at high, which was read. With 10, 11 and 15 read, the gap is 12 to 14
        // and the loop goes on at 15.
        while (!read_[a].test(static_cast<std::size_t>(last + 1))) {
            ++last;
        }
        axis.gaps.push_back(Gap{c, last});
        GapCrossing crossing;
        // Keeps the slowest crossing of any count in the gap, or none if no speed above 0 is
        // known. Each gap gets an entry, so gaps and crossings share their indexes.
        for (int g = c; g <= last; ++g) {
            const double speed = crossings.slowest(g);
            if (speed > 0) {
                crossing.counts_per_second = crossing.counts_per_second
                                                 ? std::min(*crossing.counts_per_second, speed)
                                                 : speed;
            }
        }
        axis.crossings.push_back(crossing);
        c = last;
    }
}

namespace {

// A position reached, seen from the circle's centre.
struct Polar {
    double degrees = 0;  // 0 to 360, from +X towards +Y
    double r = 0;
    int x = 0;
    int y = 0;
};

// The sector grids are turned by a share of a sector: every edge of every grid lies on a
// fine bin's edge, so the farthest point of a fine bin is all a sector needs.
constexpr int fine_bins = sector_count * sector_grid_turns;
using FineBins = std::array<Sector, fine_bins>;

// Takes a copy because it sorts; the list must not be empty.
double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The farthest point of each sector of the grid turned by `turn` fine bins (sector 0 of the
// first centred on +X); those within sector_edge_share of the median distance cleared.
// Returns the median of those left (0 for none).
double sector_grid(const FineBins& bins, int turn, std::array<Sector, sector_count>& sectors) {
    sectors = {};
    for (int s = 0; s < sector_count; ++s) {
        Sector& sector = sectors[static_cast<std::size_t>(s)];
        for (int i = 0; i < sector_grid_turns; ++i) {
            // The start is shifted back by half a sector to centre it. With 4 turns, sector 0 of
            // the first grid covers bins -2 to 1; % keeps the minus sign, so fine_bins is added to
            // wrap -2 round to fine_bins - 2.
            const int bin =
                ((s * sector_grid_turns - sector_grid_turns / 2 + turn + i) % fine_bins +
                 fine_bins) %
                fine_bins;
            const Sector& farthest = bins[static_cast<std::size_t>(bin)];
            if (farthest.r > sector.r) {
                sector = farthest;
            }
        }
    }
    std::vector<double> radii;
    for (const Sector& s : sectors) {
        if (s.r > 0) {
            radii.push_back(s.r);
        }
    }
    if (radii.empty()) {
        return 0;
    }
    const double all_median = median_of(radii);
    radii.clear();
    for (Sector& s : sectors) {
        if (s.r > 0 && s.r < sector_edge_share * all_median) {
            s = Sector{};
        }
        if (s.r > 0) {
            radii.push_back(s.r);
        }
    }
    // With sector_edge_share at most 1, the farthest sector always passes the test, so the list is
    // not empty here.
    return median_of(radii);
}

int reached_count(const std::array<Sector, sector_count>& sectors) {
    return static_cast<int>(
        std::count_if(sectors.begin(), sectors.end(), [](const Sector& s) { return s.r > 0; }));
}

// The mean distance from the median radius, as a share of it: radii of 95, 100 and 110 around 100
// give (5 + 0 + 10) / 3 = 5 %. At least one sector must be reached.
double error_percent(const std::array<Sector, sector_count>& sectors, double median) {
    double deviation = 0;
    int n = 0;
    for (const Sector& s : sectors) {
        if (s.r > 0) {
            deviation += std::fabs(s.r / median - 1);
            ++n;
        }
    }
    return deviation / n * 100.0;
}

std::vector<Polar> polar_points(const PositionMap& reached, const Point& centre) {
    std::vector<Polar> points;
    for (int y = 0; y < count_values; ++y) {
        for (int x = 0; x < count_values; ++x) {
            if (!reached.test(position_bit(x, y))) {
                continue;
            }
            const double dx = x - centre.x;
            const double dy = y - centre.y;
            const double r = std::hypot(dx, dy);
            // Positions this close to the centre say nothing about the edge, and their angle
            // changes wildly with a single count.
            if (r < rest_reach_counts) {
                continue;
            }
            double degrees = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
            // atan2 gives negative angles for half the circle: straight towards -Y is -90 and
            // becomes 270.
            if (degrees < 0) {
                degrees += 360;
            }
            points.push_back(Polar{degrees, r, x, y});
        }
    }
    return points;
}

void fill_sectors(Figures& f, const std::vector<Polar>& points) {
    FineBins bins{};
    for (const Polar& p : points) {
        // A tiny negative angle plus 360 can round to exactly 360, which would be one bin too far.
        const int bin = std::min(static_cast<int>(p.degrees * fine_bins / 360.0), fine_bins - 1);
        Sector& farthest = bins[static_cast<std::size_t>(bin)];
        if (p.r > farthest.r) {
            farthest = Sector{p.r, p.x, p.y};
        }
    }
    // The median and the sectors are stored even when too few are reached for a circularity,
    // because fill_coverage needs them.
    f.median_r = sector_grid(bins, 0, f.sectors);
    f.sectors_reached = reached_count(f.sectors);
    if (f.sectors_reached < circularity_min_sectors) {
        return;
    }
    // The mean over the turned grids of those that reach enough sectors (the first does).
    double error = 0;
    int grids = 0;
    for (int turn = 0; turn < sector_grid_turns; ++turn) {
        std::array<Sector, sector_count> sectors{};
        const double median = sector_grid(bins, turn, sectors);
        if (reached_count(sectors) >= circularity_min_sectors) {
            error += error_percent(sectors, median);
            ++grids;
        }
    }
    f.circularity = Circularity{error / grids, f.sectors_reached};
}

// Combines two shares, how much of the edge was reached and how much of the axes through the
// centre. It needs circle_centre, median_r and sectors, so fill_sectors must run first.
void fill_coverage(Figures& f, const PositionMap& reached, const std::vector<Polar>& points) {
    if (!f.circle_centre || f.median_r <= 0) {
        f.coverage_percent = 0.0;
        return;
    }
    const Point centre = *f.circle_centre;
    // The edge: one-degree steps reached far enough out.
    std::bitset<edge_arcs * edge_steps_per_arc> steps;
    const double edge_r = edge_share_of_median * f.median_r;
    for (const Polar& p : points) {
        if (p.r >= edge_r) {
            const int step =
                std::min(static_cast<int>(p.degrees * edge_steps_per_arc * edge_arcs / 360.0),
                         edge_arcs * edge_steps_per_arc - 1);
            steps.set(static_cast<std::size_t>(step));
        }
    }
    int arcs = 0;
    for (int arc = 0; arc < edge_arcs; ++arc) {
        int steps_reached = 0;
        for (int i = 0; i < edge_steps_per_arc; ++i) {
            steps_reached +=
                steps.test(static_cast<std::size_t>(arc * edge_steps_per_arc + i)) ? 1 : 0;
        }
        // An arc counts when more than half its steps were reached: with 10 steps, 6 are enough
        // and 5 are not.
        arcs += 2 * steps_reached > edge_steps_per_arc ? 1 : 0;
    }
    f.edge_percent = 100.0 * arcs / edge_arcs;

    // Each half of each axis through the centre, out to the edge that way.
    int axis_steps = 0;
    int axis_reached = 0;
    constexpr std::array<std::array<int, 2>, 4> ways = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    const int cx = static_cast<int>(std::lround(centre.x));
    const int cy = static_cast<int>(std::lround(centre.y));
    for (std::size_t w = 0; w < ways.size(); ++w) {
        // The ways are listed by rising angle, so each picks the sector centred on it: with 16
        // sectors, 0, 4, 8 and 12. A tip that was cleared or never reached falls back on the
        // median radius.
        const Sector& tip = f.sectors[w * sector_count / ways.size()];
        const double reach = tip.r > 0 ? tip.r : f.median_r;
        // Whole steps only: a reach of 100 in steps of 8 gives 12, and the last 4 counts are not
        // looked at. The minimum of 1 keeps the division below from being by 0.
        const int steps_out = std::max(1, static_cast<int>(reach) / axis_step_counts);
        for (int step = 0; step < steps_out; ++step) {
            ++axis_steps;
            bool found = false;
            // Starts one count past the previous step, so no two steps of a way share a count and
            // the centre itself does not help.
            for (int d = step * axis_step_counts + 1; d <= (step + 1) * axis_step_counts && !found;
                 ++d) {
                for (int j = -axis_band_counts; j <= axis_band_counts && !found; ++j) {
                    // Swapping the two parts of the way makes j run across it: for (0, 1), d moves
                    // y and j moves x.
                    const int x = cx + d * ways[w][0] + j * ways[w][1];
                    const int y = cy + d * ways[w][1] + j * ways[w][0];
                    found = x >= 0 && y >= 0 && x < count_values && y < count_values &&
                            reached.test(position_bit(x, y));
                }
            }
            axis_reached += found ? 1 : 0;
        }
    }
    f.axes_percent = 100.0 * axis_reached / axis_steps;
    // A product, so a lack in either pulls it down: 50 % of the edge and 80 % of the axes give 40
    // %.
    f.coverage_percent = f.edge_percent * f.axes_percent / 100.0;
}

}  // namespace

// Works the figures out without changing the session. The order matters: the axes' ranges and the
// rest position come first because the circle's centre is taken from them, then the sectors, then
// the coverage.
Figures SessionReport::figures(std::int64_t end_us) const {
    Figures f;
    // An end before the last event is moved up to it, so no time comes out negative.
    end_us = std::max(end_us, last_us_);
    f.duration_s = static_cast<double>(end_us - start_us_) / us_per_s;
    f.passes = std::max(reads_[0], reads_[1]);
    std::int64_t monitor_us = monitor_us_;
    // The time since the last read counts as monitored too, under the same pause limit as between
    // reads.
    if (last_read_us_ && end_us - *last_read_us_ <= monitor_pause_us) {
        monitor_us += end_us - *last_read_us_;
    }
    f.monitor_s = static_cast<double>(monitor_us) / us_per_s;
    if (first_count_us_) {
        f.readings_s = static_cast<double>(end_us - *first_count_us_) / us_per_s;
    }
    if (monitor_us > 0) {
        f.passes_per_second = static_cast<double>(f.passes) / f.monitor_s;
    }

    for (std::size_t a = 0; a < 2; ++a) {
        fill_axis(f, a);
    }
    fill_rest(f, end_us);

    f.reached = reached_;
    std::bitset<coverage_cells * coverage_cells> cells;
    for (int y = 0; y < count_values; ++y) {
        for (int x = 0; x < count_values; ++x) {
            if (reached_.test(position_bit(x, y))) {
                cells.set(static_cast<std::size_t>(y / coverage_cell_counts * coverage_cells +
                                                   x / coverage_cell_counts));
            }
        }
    }
    f.cells_reached = static_cast<int>(cells.count());
    if (f.cells_reached > 0) {
        // Around the rest position, or without one the middle of the counts reached.
        if (f.rest_position) {
            f.circle_centre = f.rest_position;
            f.circle_centre_is_rest = true;
        } else {
            // Both ranges are set here: a position is marked as reached only once each axis has
            // given a count.
            f.circle_centre = Point{(*f.axes[0].min + *f.axes[0].max) / 2.0,
                                    (*f.axes[1].min + *f.axes[1].max) / 2.0};
        }
        const std::vector<Polar> points = polar_points(reached_, *f.circle_centre);
        fill_sectors(f, points);
        fill_coverage(f, reached_, points);
    }

    // An end count held while the other axis spreads wide.
    for (std::size_t a = 0; a < 2; ++a) {
        // low and high start crossed, so an end that was never reached gives a negative spread and
        // does not pass. The spread is from the lowest to the highest count, whatever was missed
        // between them.
        for (const int end : {0, count_values - 1}) {
            int low = count_values;
            int high = -1;
            for (int other = 0; other < count_values; ++other) {
                const int x = a == 0 ? end : other;
                const int y = a == 0 ? other : end;
                if (reached_.test(position_bit(x, y))) {
                    low = std::min(low, other);
                    high = std::max(high, other);
                }
            }
            if (high - low >= saturation_arc_counts) {
                f.saturation.push_back(Saturation{static_cast<int>(a), end, high - low});
            }
        }
    }

    for (std::size_t b = 0; b < 2; ++b) {
        const Button& button = buttons_[b];
        ButtonFigures& out = f.buttons[b];
        out.presses = button.presses;
        out.bounces = button.bounces;
        f.buttons_used[b] = button.presses > 0;
        if (button.shortest_us) {
            out.shortest_ms = static_cast<double>(*button.shortest_us) / 1000.0;
        }
    }
    return f;
}

}  // namespace axisprobe::report
