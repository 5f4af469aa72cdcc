// Sessions fed to a SessionReport as the monitor reads them: a pass reads Y, then X half a
// pass later; sweeps, rests with noise, rounds of a gate and presses.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>

#include "report/session_report.h"

namespace axisprobe::report::testing {

// A rounded gate lies between the two, a square with its corners worn round.
enum class Gate { round, rounded, square };

class Feed {
public:
    explicit Feed(SessionReport& report, std::int64_t pass_us = 1000)
        : report_(report), pass_us_(pass_us) {}

    std::int64_t now_us() const { return now_us_; }
    Figures end() const { return report_.figures(now_us_); }

    // From now on the axis's pot gives track(c) where a sound one gives c: a worn track
    // sticks over a run of counts.
    void wear(int axis, std::function<int(int)> track) {
        tracks_[static_cast<std::size_t>(axis)] = std::move(track);
    }

    // One pass; nothing: that axis does not answer.
    void pass(std::optional<int> x, std::optional<int> y) {
        report_.axis_read(now_us_, axis_y, count(axis_y, y));
        report_.axis_read(now_us_ + pass_us_ / 2, axis_x, count(axis_x, x));
        now_us_ += pass_us_;
        x_ = x.value_or(x_);
        y_ = y.value_or(y_);
    }
    // From where the stick is to (x, y) in a straight line, over us.
    void move_to(int x, int y, std::int64_t us) {
        const double from_x = x_;
        const double from_y = y_;
        const std::int64_t passes = std::max<std::int64_t>(us / pass_us_, 1);
        for (std::int64_t i = 1; i <= passes; ++i) {
            const double share = static_cast<double>(i) / static_cast<double>(passes);
            pass(static_cast<int>(std::lround(from_x + (x - from_x) * share)),
                 static_cast<int>(std::lround(from_y + (y - from_y) * share)));
        }
    }
    void hold(int x, int y, std::int64_t us) {
        for (const std::int64_t end = now_us_ + us; now_us_ < end;) {
            pass(x, y);
        }
    }
    // Each axis walks to and fro over centre - noise / 2 .. centre + noise / 2, a count a
    // pass, so its time-weighted centre is the centre (even noise).
    void rest(int x, int y, int noise_x, int noise_y, std::int64_t us) {
        for (int i = 0; i < us / pass_us_; ++i) {
            pass(x + wobble(i, noise_x), y + wobble(i, noise_y));
        }
    }
    // X from `from` to `to` at y, a count every us_per_count; sweep_y the same across.
    void sweep_x(int from, int to, int y, std::int64_t us_per_count) {
        const int step = from <= to ? 1 : -1;
        for (int c = from;; c += step) {
            hold(c, y, us_per_count);
            if (c == to) {
                return;
            }
        }
    }
    void sweep_y(int from, int to, int x, std::int64_t us_per_count) {
        const int step = from <= to ? 1 : -1;
        for (int c = from;; c += step) {
            hold(x, c, us_per_count);
            if (c == to) {
                return;
            }
        }
    }
    // Rounds of the edge of a gate around (cx, cy), radius r (the square's half side),
    // the gate turned by turn_degrees; from start_degrees over sweep_degrees a turn (less
    // than 360: the rounds leave part of the edge out, going to and fro).
    void gate(Gate shape, double cx, double cy, double r, int turns, std::int64_t us_per_turn,
              double turn_degrees = 0, double start_degrees = 0, double sweep_degrees = 360) {
        const std::int64_t passes = us_per_turn / pass_us_ * turns;
        const double turn = turn_degrees * std::numbers::pi / 180;
        const std::int64_t per_turn = us_per_turn / pass_us_;
        for (std::int64_t i = 0; i < passes; ++i) {
            double share = static_cast<double>(i % per_turn) / static_cast<double>(per_turn);
            if (sweep_degrees < 360 && (i / per_turn) % 2 == 1) {
                share = 1 - share;
            }
            const double angle = (start_degrees + sweep_degrees * share) * std::numbers::pi / 180;
            double reach = r;
            const double c = std::fabs(std::cos(angle - turn));
            const double s = std::fabs(std::sin(angle - turn));
            if (shape == Gate::square) {
                reach = r / std::max(c, s);
            } else if (shape == Gate::rounded) {
                reach = r / std::cbrt(c * c * c + s * s * s);
            }
            pass(static_cast<int>(std::lround(cx + reach * std::cos(angle))),
                 static_cast<int>(std::lround(cy + reach * std::sin(angle))));
        }
    }

    // Buttons change between passes; the axes hold meanwhile.
    void button(int b, bool down) { report_.button(now_us_, b, down); }
    void wait(std::int64_t us) { now_us_ += us; }
    void press(int b, std::int64_t length_us) {
        button(b, true);
        wait(length_us);
        button(b, false);
    }

private:
    std::optional<std::int16_t> count(int axis, std::optional<int> c) const {
        if (!c) {
            return std::nullopt;
        }
        const auto& track = tracks_[static_cast<std::size_t>(axis)];
        return static_cast<std::int16_t>(track ? track(*c) : *c);
    }
    static int wobble(int i, int noise) {
        if (noise == 0) {
            return 0;
        }
        const int period = 2 * noise;
        const int phase = i % period;
        return (phase <= noise ? phase : period - phase) - noise / 2;
    }

    SessionReport& report_;
    std::int64_t pass_us_;
    std::int64_t now_us_ = 0;
    int x_ = 128;
    int y_ = 128;
    std::array<std::function<int(int)>, 2> tracks_;
};

// An hour of a busy session straight into the report: a pass every 5 ms, both axes at a
// new count each time, on a wide figure. The entry point for timing the work a read
// costs; returns the end of the session.
inline std::int64_t feed_busy_hour(SessionReport& report) {
    constexpr std::int64_t hour_us = 3'600'000'000;
    constexpr std::int64_t pass_us = 5000;
    for (std::int64_t t = 0; t < hour_us; t += pass_us) {
        const double s = static_cast<double>(t) / 1e6;
        const auto count = [](double v) { return static_cast<std::int16_t>(std::lround(v)); };
        report.axis_read(t, axis_y, count(128 + 120 * std::sin(s * 0.57)));
        report.axis_read(t + pass_us / 2, axis_x, count(128 + 120 * std::sin(s * 0.9)));
    }
    return hour_us;
}

}  // namespace axisprobe::report::testing
