// SessionReport: a session's figures gathered read by read, in memory that does not grow
// with the session's length, and worked out at its end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "report/crossings.h"
#include "report/figures.h"

namespace axisprobe::report {

// Fed the stream the live devices see and a recording holds: every axis read with its
// time and count (nothing when the axis did not answer) and every change of a fire button.
// Times are microseconds on one line that only goes forward (an earlier time is taken as
// the one before it); the session starts at start_us.
//
// A silent read ends the axis's part in still periods until it answers again; for the
// positions its last count stands, so that the other axis's moves still count. A still
// period needs both axes answering: it is a window that opens at a read that
// makes both axes known and grows while max - min of each axis stays within still_counts;
// the read that breaks the range (or a silent read) closes it and opens the next window at
// that read; once a window has lasted spike_window_min_us, a read that breaks its range
// starts a departure instead, which comes back within spike_max_us (a spike, counted, the
// window going on) or closes the window where it started. A closed window of at least
// still_min_us is a still period. Between reads an
// axis holds its count, so the centre of a period is its time-weighted mean count. Its
// noise leaves out the first and the last 200 ms, where the stick may still be arriving or
// already leaving: a spring's return or a slow start would otherwise count as noise. Its
// creep is the trend of a straight line fitted to its counts over time (time-weighted
// sums, a few a read) where that line explains creep_fit of their variance (no single
// step does), and a creeping period's noise is its spread less that trend.
//
// Each axis also keeps the slowest crossing of each count it jumped over (Crossings), and
// follows its way for jitter (jitter_min_counts).
//
// The rest position is only known at the end, so still periods are kept in a fixed table
// keyed by their centre, cells of 4 x 4 counts, with exact sums: time, time-weighted counts,
// the largest noise, the lowest and highest centre, the number of periods. At the end the
// rest position is the time-weighted centre of the 3 x 3 cells (12 x 12 counts) holding the
// most still time, and the rest periods are those of the cells whose own centre lies within
// rest_reach_counts of it on both axes.
//
// Every position read is kept in a 256 x 256 bitmap (8 KB), from which the coverage and the
// sectors around the final rest position are worked out at the end.
class SessionReport {
public:
    explicit SessionReport(std::int64_t start_us = 0);

    // axis 0 X or 1 Y (others are ignored); a count outside 0 to 255 is taken as the
    // nearest end.
    void axis_read(std::int64_t t_us, int axis, std::optional<std::int16_t> count);
    // button 0 A or 1 B (others are ignored); a state it already has changes nothing.
    void button(std::int64_t t_us, int button, bool down);

    // The figures of the session ending at end_us (still open periods end there).
    Figures figures(std::int64_t end_us) const;

    static constexpr int rest_cell_counts = 4;
    static constexpr std::int64_t block_us = 20'000;
    static constexpr int edge_blocks = 10;
    static constexpr int rest_cells = count_values / rest_cell_counts;

private:
    struct StillCell {
        std::int64_t time_us = 0;
        std::array<std::int64_t, 2> count_us{};  // time-weighted count sums
        std::array<int, 2> noise{};
        std::array<double, 2> lowest_centre{};
        std::array<double, 2> highest_centre{};
        int periods = 0;
        std::array<int, 2> spikes{};
        std::array<int, 2> spike_largest{};
        std::array<std::optional<Creep>, 2> creep{};  // the period's largest
    };
    // The span of each axis's counts over some time.
    struct Span {
        bool empty = true;
        std::array<int, 2> min{};
        std::array<int, 2> max{};
        void add(const std::array<int, 2>& position);
        void add(const Span& other);
    };
    struct Window {
        bool open = false;
        std::int64_t start_us = 0;
        std::int64_t last_us = 0;
        std::array<int, 2> at{};  // the position since last_us
        Span all;                 // for the range rule
        std::array<std::int64_t, 2> count_us{};
        // For the trend, in seconds from start_us and counts from ref: sums of t dt, t^2 dt,
        // c dt, c^2 dt and t c dt.
        std::array<int, 2> ref{};
        double t_s2 = 0;
        double t2_s3 = 0;
        std::array<double, 2> c_s{};
        std::array<double, 2> cc_s{};
        std::array<double, 2> tc_s2{};
        std::array<int, 2> spikes{};
        std::array<int, 2> spike_largest{};
        // For the noise, the window in blocks of block_us without its first and last
        // edge_blocks: the ring holds the last ones until they are older.
        std::int64_t block = 0;  // the one being filled
        Span block_span;
        std::array<Span, edge_blocks> ring{};
        Span inner;
    };
    struct StillPeriod {
        std::int64_t time_us = 0;
        std::array<std::int64_t, 2> count_us{};
        std::array<int, 2> noise{};
        std::array<int, 2> spikes{};
        std::array<int, 2> spike_largest{};
        std::array<double, 2> trend{};  // counts over the period
    };
    // A window's counts gone out of its range since away_us, waiting to come back.
    struct Departure {
        bool away = false;
        std::int64_t away_us = 0;
        std::array<bool, 2> out{};
        std::array<int, 2> largest{};
    };
    // One axis followed read by read.
    struct AxisTrack {
        std::optional<int> held;  // the last count answered; stands while silent
        bool answering = false;   // its last read answered
        std::int64_t last_answer_us = 0;
        std::optional<std::int64_t> silent_since_us;
        Crossings crossings;
        // The way: 0 unknown, else +1 or -1; the farthest count that way and when, and the
        // farthest back since.
        int way = 0;
        int extreme = 0;
        int back = 0;
        std::int64_t extreme_us = 0;
        Jitter jitter;
    };
    struct Button {
        bool down = false;
        std::int64_t down_us = 0;
        std::optional<std::int64_t> up_us;
        bool bounce_counted = false;  // this press already counted as a bounce
        int presses = 0;
        int bounces = 0;
        std::optional<std::int64_t> shortest_us;
    };

    std::int64_t forward(std::int64_t t_us);
    // Adds the time up to t_us at the window's position to it.
    static void hold(Window& window, std::int64_t t_us);
    void hold_until(std::int64_t t_us);
    // The still window's rule for a read of axis a at count c, both axes answering.
    void still(std::int64_t t_us, std::size_t a, int c);
    // The jitter rule for an answered read.
    static void follow(AxisTrack& track, int c, std::int64_t t_us);
    static void finish_block(Window& window);
    static void advance_blocks(Window& window, std::int64_t t_us);
    void open_window(std::int64_t t_us);
    void close_window(std::int64_t t_us);
    // The window as a still period if it ended at t_us, or nothing if it is too short.
    static std::optional<StillPeriod> still_period(const Window& window, std::int64_t t_us);
    static void add(std::vector<StillCell>& table, const StillPeriod& period);
    void fill_rest(Figures& f, std::int64_t end_us) const;
    void fill_axis(Figures& f, std::size_t a) const;

    std::int64_t start_us_;
    std::int64_t last_us_;
    std::array<std::int64_t, 2> reads_{};
    std::array<std::optional<int>, 2> counts_{};  // nothing: unknown (silent)
    std::array<std::bitset<count_values>, 2> read_{};
    PositionMap reached_;
    Window window_;
    Departure departure_;
    std::array<AxisTrack, 2> tracks_;
    std::optional<std::int64_t> last_read_us_;
    std::optional<std::int64_t> first_count_us_;  // the first read that gave a count
    std::int64_t monitor_us_ = 0;
    std::vector<StillCell> still_table_;  // rest_cells x rest_cells, row by row (Y)
    std::array<Button, 2> buttons_{};
};

}  // namespace axisprobe::report
