// The fire-button latch, fed by button changes and read at the program's queries.
#include "machine/button_latch.h"

#include "machine/clock_tick.h"

namespace axisprobe {

ButtonLatch::ButtonLatch(std::int64_t start_us) : instants_done_(tick_instants_before(start_us)) {}

void ButtonLatch::advance(std::int64_t t_us) {
    const std::int64_t instants = tick_instants_before(t_us);
    if (instants > instants_done_) {
        held_at_tick_ = held_at_tick_ || down_;
        instants_done_ = instants;
    }
}

void ButtonLatch::set(std::int64_t t_us, bool down) {
    advance(t_us);
    down_ = down;
}

bool ButtonLatch::take(std::int64_t now_us) {
    advance(now_us);
    const bool held = held_at_tick_;
    held_at_tick_ = false;
    return held;
}

}  // namespace axisprobe
