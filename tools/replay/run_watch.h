// The watch over a replay's real time: the progress line of a long run on a terminal, and
// the bound that --max-seconds sets.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace axisprobe::replay {

// The longest run taken without --max-seconds: a day of scenario time, some twenty seconds
// of real time. A hostile scenario's end can be years away, which would run for days.
inline constexpr std::int64_t unbounded_run_limit_us = 86'400'000'000;

// Without a bound on the real time, the refusal of a run that ends past the limit ("its
// end at 999999999.999999 s is more than a day of scenario time away ... --max-seconds"),
// or empty.
std::string unbounded_refusal(std::int64_t end_us, std::optional<std::int64_t> max_real_us);

class RunWatch {
public:
    // progress_fd: where the progress line goes, or -1 for none.
    RunWatch(std::int64_t end_us, std::optional<std::int64_t> max_real_us, int progress_fd);
    ~RunWatch() { clear(); }
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // False once the run's real time has passed the bound; now and then, and once the run
    // has taken a while, (re)draws the progress line. now_us is the run's virtual time.
    bool keep_going(std::int64_t now_us);
    void snapshot_written() { ++snapshots_; }
    // Wipes the progress line, so that what comes next starts on a clean line.
    void clear();

    // "stopped after 2 s of real time (--max-seconds 2), at 5800.2 s of the run's 600000 s"
    std::string stop_reason(std::int64_t now_us) const;

private:
    using Clock = std::chrono::steady_clock;
    void draw(std::int64_t now_us);

    std::int64_t end_us_;
    std::optional<std::int64_t> max_real_us_;
    int progress_fd_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_drawn_{};
    std::size_t shown_width_ = 0;  // of the line now on the terminal; 0: none
    int snapshots_ = 0;
};

}  // namespace axisprobe::replay
