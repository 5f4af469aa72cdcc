// The page's steady clock: waits as leads, and the sleeps that pay them back.
#include "web/paced_clock.h"

#include <algorithm>

namespace axisprobe::web {

void PacedClock::wait_until(std::int64_t real_us, std::int64_t deadline_us) {
    const std::int64_t now = now_us(real_us);
    if (deadline_us > now) {
        lead_us_ += deadline_us - now;
    }
}

int PacedClock::sleep_due_ms() const {
    return lead_us_ > max_lead_us ? static_cast<int>(lead_us_ / 1000) : 0;
}

void PacedClock::slept(std::int64_t real_before_us, std::int64_t real_after_us) {
    lead_us_ = std::max(lead_us_ - (real_after_us - real_before_us), -max_lag_us);
    last_yield_us_ = real_after_us;
}

}  // namespace axisprobe::web
