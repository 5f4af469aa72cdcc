// The page's steady clock: real time plus a lead. The program's waits (the game port's
// timers, a tone still sounding, an idle key poll) move the clock on at once instead of
// spinning; the page sleeps only when the clock has run a frame ahead of real time, so
// the browser stays free and the program's passes keep their emulated length.
#pragma once

#include <cstdint>

namespace axisprobe::web {

class PacedClock {
public:
    // The most the clock may run ahead of real time before the page sleeps: less than a
    // frame of a 60 Hz display.
    static constexpr std::int64_t max_lead_us = 16'000;
    // The most it may fall behind (a sleep that overran, a slow frame) and still catch up
    // by running the program's waits unslept. A longer stall (a hidden tab) is lost time.
    static constexpr std::int64_t max_lag_us = 16'000;
    // Real time the program may run without yielding (a loop that waits for nothing).
    static constexpr std::int64_t max_run_us = 12'000;

    // Real time in microseconds on any steady scale; the clock reads 0 then.
    explicit PacedClock(std::int64_t real_us) : origin_us_(real_us), last_yield_us_(real_us) {}

    // The clock's reading in microseconds since it was made; never goes back.
    std::int64_t now_us(std::int64_t real_us) const { return real_us - origin_us_ + lead_us_; }
    std::int64_t lead_us() const { return lead_us_; }

    // A wait of the program until the clock reads deadline_us (one already past is none).
    void wait_until(std::int64_t real_us, std::int64_t deadline_us);

    // How long the page should sleep now, in whole milliseconds: the lead, once it is more
    // than max_lead_us; 0 with no sleep due. yield_due() says whether the page must at
    // least yield (it has run max_run_us without).
    int sleep_due_ms() const;
    bool yield_due(std::int64_t real_us) const { return real_us - last_yield_us_ >= max_run_us; }

    // After a sleep or a yield, whose start and end real times are given: the clock stood
    // still, so the lead shrinks by the real time that passed (down to -max_lag_us).
    void slept(std::int64_t real_before_us, std::int64_t real_after_us);
    // After a rest in real time (the clock went on with it): the page has yielded.
    void rested(std::int64_t real_after_us) { last_yield_us_ = real_after_us; }

private:
    std::int64_t origin_us_;
    std::int64_t lead_us_ = 0;
    std::int64_t last_yield_us_;
};

}  // namespace axisprobe::web
