// The fire-button latch: a button counts as held when it is down at a clock-tick instant.
// The live and the scripted hosts both keep one per button.
#pragma once

#include <cstdint>

#include "machine/clock_tick.h"

namespace axisprobe {

// Fed with the button's changes in time order (the times the events were taken in), so a
// press shorter than one program pass still counts when a tick instant falls inside it,
// while a press between two instants never does.
class ButtonLatch {
public:
    explicit ButtonLatch(std::int64_t start_us);

    // The button is down (or up) from t_us on; times never go back.
    void set(std::int64_t t_us, bool down);
    // Whether a tick instant up to now_us found the button held since the previous take;
    // clears the record.
    bool take(std::int64_t now_us);

private:
    void advance(std::int64_t t_us);

    std::int64_t instants_done_;
    bool down_ = false;
    bool held_at_tick_ = false;
};

}  // namespace axisprobe
