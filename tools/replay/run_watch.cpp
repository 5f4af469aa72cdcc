// The watch over a replay's real time, and the bound a run has without one. It is asked
// every tenth of a second of virtual time, a clock reading each time, which a run does not
// notice.
#include "replay/run_watch.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "scenario/writer.h"

namespace axisprobe::replay {

namespace {

// A run shorter than this shows no progress at all.
constexpr auto quiet_start = std::chrono::seconds(2);
constexpr auto redraw_every = std::chrono::milliseconds(250);

// Seconds to the tenth, cut rather than rounded, so that the end is reached only at the end.
std::string tenths(std::int64_t us) {
    return std::to_string(us / 1'000'000) + "." + std::to_string(us / 100'000 % 10);
}

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) {
            return;  // a progress line that cannot be shown is no reason to stop
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string unbounded_refusal(std::int64_t end_us, std::optional<std::int64_t> max_real_us) {
    if (max_real_us || end_us <= unbounded_run_limit_us) {
        return {};
    }
    return "its end at " + scenario::short_time_text(end_us) +
           " s is more than a day of scenario time away, which could take days to run: give "
           "--max-seconds N to run it for at most N seconds of real time";
}

RunWatch::RunWatch(std::int64_t end_us, std::optional<std::int64_t> max_real_us, int progress_fd)
    : end_us_(end_us), max_real_us_(max_real_us), progress_fd_(progress_fd) {}

bool RunWatch::keep_going(std::int64_t now_us) {
    const Clock::time_point now = Clock::now();
    const auto real = now - start_;
    if (max_real_us_ && real >= std::chrono::microseconds(*max_real_us_)) {
        return false;
    }
    if (progress_fd_ >= 0 && real >= quiet_start && now - last_drawn_ >= redraw_every) {
        last_drawn_ = now;
        draw(now_us);
    }
    return true;
}

void RunWatch::draw(std::int64_t now_us) {
    const std::string line = "axisprobe-replay: " + tenths(now_us) + " s of " + tenths(end_us_) +
                             " s run, " + std::to_string(snapshots_) +
                             (snapshots_ == 1 ? " snapshot" : " snapshots") + " written";
    std::string text = "\r" + line;
    if (line.size() < shown_width_) {
        text.append(shown_width_ - line.size(), ' ');  // the rest of a longer line
    }
    shown_width_ = std::max(shown_width_, line.size());
    write_all(progress_fd_, text);
}

void RunWatch::clear() {
    if (shown_width_ == 0) {
        return;
    }
    // Spaces over the line, between two returns to its start.
    std::string blank(shown_width_ + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    write_all(progress_fd_, blank);
    shown_width_ = 0;
}

std::string RunWatch::stop_reason(std::int64_t now_us) const {
    const std::string bound = max_real_us_ ? scenario::short_time_text(*max_real_us_) : "?";
    return "stopped after " + bound + " s of real time (--max-seconds " + bound + "), at " +
           tenths(now_us) + " s of the run's " + scenario::short_time_text(end_us_) + " s";
}

}  // namespace axisprobe::replay
