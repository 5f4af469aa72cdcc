// SessionReport: O(1) work a read, and the figures worked out from the fixed tables at the end.
#include "report/session_report.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace axisprobe::report {

namespace {

constexpr double us_per_s = 1e6;

// Rows of y, as the picture also reads them. Both values must lie in 0 to count_values - 1, which
// axis_read ensures by clamping.
std::size_t position_bit(int x, int y) {
    return static_cast<std::size_t>(y * count_values + x);
}

// The clamp puts a centre beyond the last whole cell into that cell, so the result can always
// index the still table.
int cell_of(double centre) {
    const int cell = static_cast<int>(centre) / SessionReport::rest_cell_counts;
    return std::clamp(cell, 0, SessionReport::rest_cells - 1);
}

}  // namespace

// The still table gets its full size here and does not grow with the session. Starting last_us_ at
// the start makes an earlier time count as the start.
SessionReport::SessionReport(std::int64_t start_us)
    : start_us_(start_us),
      last_us_(start_us),
      still_table_(static_cast<std::size_t>(rest_cells * rest_cells)) {}

// Time never runs backwards: after 5000, an event stamped 4800 counts as 5000. The held times
// worked out from it are therefore never negative.
std::int64_t SessionReport::forward(std::int64_t t_us) {
    last_us_ = std::max(last_us_, t_us);
    return last_us_;
}

void SessionReport::Span::add(const std::array<int, 2>& position) {
    for (std::size_t a = 0; a < 2; ++a) {
        min[a] = empty ? position[a] : std::min(min[a], position[a]);
        max[a] = empty ? position[a] : std::max(max[a], position[a]);
    }
    empty = false;
}

// Adding the two extreme corners is enough to cover the whole span. An empty span is skipped
// because its limits describe no position.
void SessionReport::Span::add(const Span& other) {
    if (!other.empty) {
        add(other.min);
        add(other.max);
    }
}

// Gathers the noise of a still window without its edges. The first edge_blocks blocks never join
// inner, and the latest ones are still in the ring, so movement into and out of the rest is left
// out. With edge_blocks at 2, finishing block 4 admits block 2, while 0 and 1 are dropped.
void SessionReport::finish_block(Window& w) {
    const auto slot = static_cast<std::size_t>(w.block % edge_blocks);
    // The block leaving the ring joins the inner span, unless it is one of the first.
    if (w.block - edge_blocks >= edge_blocks) {
        w.inner.add(w.ring[slot]);
    }
    w.ring[slot] = w.block_span;
    ++w.block;
    w.block_span = Span{};
    // The stick still holds its position when a block begins, so a block without a read is not
    // empty.
    w.block_span.add(w.at);
}

void SessionReport::advance_blocks(Window& w, std::int64_t t_us) {
    const std::int64_t target = (t_us - w.start_us) / block_us;
    // The first turn finishes the block with the real movement, and the next edge_blocks turns
    // fill the ring with the held position. The work stays bounded however long the pause since
    // the last read.
    for (int i = 0; i <= edge_blocks && w.block < target; ++i) {
        finish_block(w);
    }
    if (w.block < target) {
        // The ring and every block up to the target hold one position, so the rest of the
        // way changes nothing but the inner span, which the blocks leaving the ring join.
        if (target - 1 - edge_blocks >= edge_blocks) {
            w.inner.add(w.at);
        }
        w.block = target;
    }
}

// Credits the time since the last read to the position held during it, so it must run before that
// position changes. Holding 100 for 2000 us adds 200000 to count_us.
void SessionReport::hold_until(std::int64_t t_us) {
    if (!window_.open) {
        return;
    }
    const std::int64_t held_us = t_us - window_.last_us;
    for (std::size_t a = 0; a < 2; ++a) {
        window_.count_us[a] += held_us * window_.at[a];
    }
    window_.last_us = t_us;
    advance_blocks(window_, t_us);
}

// Both axes must have a count, as both are dereferenced. The first position enters the full span
// and the first block at once.
void SessionReport::open_window(std::int64_t t_us) {
    window_ = Window{};
    window_.open = true;
    window_.start_us = t_us;
    window_.last_us = t_us;
    for (std::size_t a = 0; a < 2; ++a) {
        window_.at[a] = *counts_[a];
    }
    window_.all.add(window_.at);
    window_.block_span.add(window_.at);
}

// Works on a copy of the window, so figures() can ask about one that is still open without ending
// it. Gives nothing for a closed window or one shorter than still_min_us.
std::optional<SessionReport::StillPeriod> SessionReport::still_period(const Window& window,
                                                                      std::int64_t t_us) {
    if (!window.open || t_us - window.start_us < still_min_us) {
        return std::nullopt;
    }
    Window w = window;
    advance_blocks(w, t_us);
    // A window too short to have blocks between its edges has an empty inner span; the spread of
    // all its positions is used then.
    const Span& noise = w.inner.empty ? w.all : w.inner;
    StillPeriod period;
    period.time_us = t_us - w.start_us;
    for (std::size_t a = 0; a < 2; ++a) {
        // The position from the last read on holds until t_us.
        const std::int64_t held_us = t_us - w.last_us;
        period.count_us[a] = w.count_us[a] + held_us * w.at[a];
        period.noise[a] = noise.max[a] - noise.min[a];
    }
    return period;
}

void SessionReport::close_window(std::int64_t t_us) {
    if (const auto period = still_period(window_, t_us)) {
        add(still_table_, *period);
    }
    window_.open = false;
}

// The centre is the mean weighted by time: 100 for 3 s and 101 for 1 s give 100.25. The cell keeps
// sums of count times time, so periods can be merged later with the same weighting.
void SessionReport::add(std::vector<StillCell>& table, const StillPeriod& period) {
    std::array<double, 2> centre{};
    for (std::size_t a = 0; a < 2; ++a) {
        centre[a] = static_cast<double>(period.count_us[a]) / static_cast<double>(period.time_us);
    }
    StillCell& cell =
        table[static_cast<std::size_t>(cell_of(centre[1]) * rest_cells + cell_of(centre[0]))];
    for (std::size_t a = 0; a < 2; ++a) {
        cell.count_us[a] += period.count_us[a];
        cell.noise[a] = std::max(cell.noise[a], period.noise[a]);
        // The first period sets both limits; compared with an unset limit, a centre could be lost.
        cell.lowest_centre[a] =
            cell.periods == 0 ? centre[a] : std::min(cell.lowest_centre[a], centre[a]);
        cell.highest_centre[a] =
            cell.periods == 0 ? centre[a] : std::max(cell.highest_centre[a], centre[a]);
    }
    cell.time_us += period.time_us;
    ++cell.periods;
}

// The order matters: the time is settled first, then the old position is credited up to now, and
// only then does the new count replace it. An axis other than X or Y is ignored.
void SessionReport::axis_read(std::int64_t t_us, int axis, std::optional<std::int16_t> count) {
    if (axis != axis_x && axis != axis_y) {
        return;
    }
    const auto a = static_cast<std::size_t>(axis);
    const std::int64_t now_us = forward(t_us);
    // Counts a read without an answer too, so passes measure how often the axis was asked.
    ++reads_[a];
    hold_until(now_us);
    // Without an answer the position is unknown, so the still window ends here. A new one opens
    // once both axes have a count again.
    if (!count) {
        counts_[a].reset();
        close_window(now_us);
        return;
    }
    const int c = std::clamp(static_cast<int>(*count), 0, count_values - 1);
    counts_[a] = c;
    read_[a].set(static_cast<std::size_t>(c));
    if (!counts_[0] || !counts_[1]) {
        return;
    }
    // Pairs the new count with the latest one of the other axis, so each read of either axis can
    // mark a position.
    reached_.set(position_bit(*counts_[0], *counts_[1]));
    if (window_.open) {
        // Only this axis changed, so only its spread is tested, with the new count included. The
        // test comes before the count joins the window, which keeps a larger move out of the
        // period it ends.
        const int low = std::min(window_.all.min[a], c);
        const int high = std::max(window_.all.max[a], c);
        if (high - low <= still_counts) {
            window_.at[a] = c;
            window_.all.add(window_.at);
            window_.block_span.add(window_.at);
            return;
        }
        close_window(now_us);
    }
    // The read that ends one window also starts the next, so no time is lost between them.
    open_window(now_us);
}

// Works on changes only: a repeated state is ignored. A press still held at the end counts as a
// press but has no length.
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
        // A press soon after a release is a bounce, and it still counts as a press.
        b.bounce_counted = b.up_us && now_us - *b.up_us < bounce_us;
        if (b.bounce_counted) {
            ++b.bounces;
        }
        return;
    }
    const std::int64_t pressed_us = now_us - b.down_us;
    // A very short press is a bounce as well, but one already counted on the way down is not
    // counted twice. Were bounce_us 10000, a release at 50000, a press at 53000 and a release at
    // 55000 would give one bounce.
    if (pressed_us < bounce_us && !b.bounce_counted) {
        ++b.bounces;
    }
    b.shortest_us = b.shortest_us ? std::min(*b.shortest_us, pressed_us) : pressed_us;
    b.up_us = now_us;
}

// Adds the window still open to a copy of the table, so the figures can be taken during a session
// without changing it.
void SessionReport::fill_rest(Figures& f, std::int64_t end_us) const {
    std::vector<StillCell> table = still_table_;
    if (const auto period = still_period(window_, end_us)) {
        add(table, *period);
    }
    const auto at = [&](int cx, int cy) -> const StillCell& {
        return table[static_cast<std::size_t>(cy * rest_cells + cx)];
    };

    // The 3 x 3 cells with the most still time; the first of equals.
    std::int64_t best_us = 0;
    std::array<std::int64_t, 2> best_count_us{};
    for (int cy = 0; cy < rest_cells; ++cy) {
        for (int cx = 0; cx < rest_cells; ++cx) {
            std::int64_t time_us = 0;
            std::array<std::int64_t, 2> count_us{};
            // Neighbouring cells are summed because a rest near a cell border can have its periods
            // on both sides of it.
            for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, rest_cells - 1); ++ny) {
                for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, rest_cells - 1); ++nx) {
                    const StillCell& cell = at(nx, ny);
                    time_us += cell.time_us;
                    count_us[0] += cell.count_us[0];
                    count_us[1] += cell.count_us[1];
                }
            }
            if (time_us > best_us) {
                best_us = time_us;
                best_count_us = count_us;
            }
        }
    }
    if (best_us == 0) {
        return;
    }
    const Point rest{static_cast<double>(best_count_us[0]) / static_cast<double>(best_us),
                     static_cast<double>(best_count_us[1]) / static_cast<double>(best_us)};
    f.rest_position = rest;

    std::int64_t time_us = 0;
    std::array<std::int64_t, 2> count_us{};
    std::array<Rest, 2> rests{};
    for (const StillCell& cell : table) {
        if (cell.periods == 0) {
            continue;
        }
        const double cell_x = static_cast<double>(cell.count_us[0]) / static_cast<double>(cell.time_us);
        const double cell_y = static_cast<double>(cell.count_us[1]) / static_cast<double>(cell.time_us);
        // Keeps only cells near the rest on both axes, so a stick held still elsewhere, such as at
        // its edge, adds nothing to noise or drift.
        if (std::fabs(cell_x - rest.x) > rest_reach_counts ||
            std::fabs(cell_y - rest.y) > rest_reach_counts) {
            continue;
        }
        for (std::size_t a = 0; a < 2; ++a) {
            Rest& r = rests[a];
            r.noise = std::max(r.noise, cell.noise[a]);
            r.lowest_centre = r.periods == 0 ? cell.lowest_centre[a]
                                             : std::min(r.lowest_centre, cell.lowest_centre[a]);
            r.highest_centre = r.periods == 0
                                   ? cell.highest_centre[a]
                                   : std::max(r.highest_centre, cell.highest_centre[a]);
            r.periods += cell.periods;
            count_us[a] += cell.count_us[a];
        }
        time_us += cell.time_us;
    }
    for (std::size_t a = 0; a < 2; ++a) {
        Rest& r = rests[a];
        // The mean over all the cells within reach, while rest_position comes from the 3 x 3 cells
        // alone, so the two can differ slightly.
        r.centre = static_cast<double>(count_us[a]) / static_cast<double>(time_us);
        r.drift = r.highest_centre - r.lowest_centre;
        f.axes[a].rest = r;
    }
}

// Needs cells_reached and rest_position, so figures() calls it after both are set. Without a rest,
// the middle of each axis's lowest and highest count is the centre.
void SessionReport::fill_sectors(Figures& f) const {
    if (f.cells_reached == 0) {
        return;
    }
    if (f.rest_position) {
        f.circle_centre = f.rest_position;
        f.circle_centre_is_rest = true;
    } else {
        f.circle_centre = Point{(*f.axes[0].min + *f.axes[0].max) / 2.0,
                                (*f.axes[1].min + *f.axes[1].max) / 2.0};
    }
    const Point centre = *f.circle_centre;
    constexpr double degrees_per_sector = 360.0 / sector_count;
    for (int y = 0; y < count_values; ++y) {
        for (int x = 0; x < count_values; ++x) {
            if (!reached_.test(position_bit(x, y))) {
                continue;
            }
            const double dx = x - centre.x;
            const double dy = y - centre.y;
            const double r = std::hypot(dx, dy);
            // Close to the centre the direction says little about the edge, so these positions are
            // left out.
            if (r < rest_reach_counts) {
                continue;
            }
            const double degrees = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
            // Half a sector is added so that sector 0 lies evenly around the positive X direction.
            // Were there 36 sectors, -12 degrees would give floor(-7 / 10) = -1, which the next
            // line turns into 35.
            int s = static_cast<int>(std::floor((degrees + degrees_per_sector / 2) / degrees_per_sector));
            s = (s % sector_count + sector_count) % sector_count;
            Sector& sector = f.sectors[static_cast<std::size_t>(s)];
            if (r > sector.r) {
                sector = Sector{r, x, y};
            }
        }
    }
    std::vector<double> radii;
    for (const Sector& s : f.sectors) {
        if (s.r > 0) {
            radii.push_back(s.r);
        }
    }
    f.sectors_reached = static_cast<int>(radii.size());
    if (radii.empty()) {
        return;
    }
    std::sort(radii.begin(), radii.end());
    const std::size_t n = radii.size();
    // Set even when too few sectors follow for an error figure, because the picture draws its grey
    // circle from it.
    f.median_r = n % 2 == 1 ? radii[n / 2] : (radii[n / 2 - 1] + radii[n / 2]) / 2;
    if (f.sectors_reached < circularity_min_sectors) {
        return;
    }
    // The mean distance from the median, as a share of it: radii of 90, 100 and 110 give (0.1 + 0
    // + 0.1) / 3, or 6.7 percent.
    double deviation = 0;
    for (const double r : radii) {
        deviation += std::fabs(r / f.median_r - 1);
    }
    f.circularity = Circularity{deviation / static_cast<double>(n) * 100.0, f.sectors_reached};
}

Figures SessionReport::figures(std::int64_t end_us) const {
    Figures f;
    // An end before the last event is moved up to it, so neither the session nor its last still
    // period can have a negative length.
    end_us = std::max(end_us, last_us_);
    f.duration_s = static_cast<double>(end_us - start_us_) / us_per_s;
    f.passes = std::max(reads_[0], reads_[1]);
    // A session of no length has no rate, and this avoids dividing by zero.
    if (end_us > start_us_) {
        f.passes_per_second = static_cast<double>(f.passes) / f.duration_s;
    }

    for (std::size_t a = 0; a < 2; ++a) {
        AxisFigures& axis = f.axes[a];
        axis.read = read_[a];
        if (read_[a].none()) {
            continue;
        }
        int low = 0;
        // Both searches stop inside the table, since none() has ruled out an axis without a count.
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
            // Stops at high at the latest, which was read. With 2, 3 and 6 read, c is 4, last
            // becomes 5, and the gap is 4 to 5.
            while (!read_[a].test(static_cast<std::size_t>(last + 1))) {
                ++last;
            }
            axis.gaps.push_back(Gap{c, last});
            c = last;
        }
    }

    // Must come before fill_sectors, which takes the rest position as its centre.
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
        f.coverage_percent = 100.0 * f.cells_reached / (coverage_cells * coverage_cells);
    }
    fill_sectors(f);

    for (std::size_t b = 0; b < 2; ++b) {
        const Button& button = buttons_[b];
        ButtonFigures& out = f.buttons[b];
        out.presses = button.presses;
        out.bounces = button.bounces;
        if (button.shortest_us) {
            out.shortest_ms = static_cast<double>(*button.shortest_us) / 1000.0;
        }
    }
    return f;
}

}  // namespace axisprobe::report
