// What the session's report costs for an hour of reads: every read fed, then the figures
// and the three outputs (report.json, report.txt, report.png's picture) made at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "../tests/report/session_feed.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"
#include "report/session_report.h"

namespace {

using axisprobe::report::SessionReport;

// An hour as the live monitor reads it at its usual rate, a pass every 1.5 ms (Y, then X
// half a pass later), in minutes of a user testing a stick: 20 s of rounds at 1.5 s a
// turn, 10 s of slow sweeps of each axis, 30 s at rest with a count of jitter.
std::int64_t feed_monitor_hour(SessionReport& report) {
    constexpr std::int64_t hour_us = 3'600'000'000;
    constexpr std::int64_t pass_us = 1500;
    const auto count = [](double v) { return static_cast<std::int16_t>(std::lround(v)); };
    std::int64_t i = 0;
    for (std::int64_t t = 0; t < hour_us; t += pass_us, ++i) {
        const double in_minute = static_cast<double>(t % 60'000'000) / 1e6;
        double x = 128;
        double y = 128;
        if (in_minute < 20) {
            const double angle = 2 * std::numbers::pi * in_minute / 1.5;
            x = 128 + 120 * std::cos(angle);
            y = 128 + 120 * std::sin(angle);
        } else if (in_minute < 25) {
            x = 128 + 125 * std::sin(2 * std::numbers::pi * (in_minute - 20) / 5);
        } else if (in_minute < 30) {
            y = 128 + 125 * std::sin(2 * std::numbers::pi * (in_minute - 25) / 5);
        } else {
            x += static_cast<double>(i / 7 % 2);
        }
        report.axis_read(t, axisprobe::report::axis_y, count(y));
        report.axis_read(t + pass_us / 2, axisprobe::report::axis_x, count(x));
    }
    return hour_us;
}

template <std::int64_t (*Feed)(SessionReport&)>
void BM_ReportOfAnHour(benchmark::State& state) {
    for (auto _ : state) {
        SessionReport report;
        const std::int64_t end_us = Feed(report);
        const auto figures = report.figures(end_us);
        benchmark::DoNotOptimize(axisprobe::report::report_json(figures));
        benchmark::DoNotOptimize(axisprobe::report::report_text(figures));
        benchmark::DoNotOptimize(axisprobe::report::report_picture(figures));
    }
}

// The figures and outputs alone, of the monitor's hour fed once.
void BM_ReportFiguresAndOutputs(benchmark::State& state) {
    SessionReport report;
    const std::int64_t end_us = feed_monitor_hour(report);
    for (auto _ : state) {
        const auto figures = report.figures(end_us);
        benchmark::DoNotOptimize(axisprobe::report::report_json(figures));
        benchmark::DoNotOptimize(axisprobe::report::report_text(figures));
        benchmark::DoNotOptimize(axisprobe::report::report_picture(figures));
    }
}

}  // namespace

BENCHMARK_TEMPLATE(BM_ReportOfAnHour, feed_monitor_hour)
    ->Name("BM_ReportOfAnHour/monitor")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReportOfAnHour, axisprobe::report::testing::feed_busy_hour)
    ->Name("BM_ReportOfAnHour/busy")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportFiguresAndOutputs)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
