// The live hosts' idle rule: a wait loop that only polls the keyboard (or reads the clock)
// may wait a little at each poll once it has gone on long enough with nothing else between.
// Any other device call starts the count again, so a monitor pass is never slowed.
#pragma once

#include <algorithm>
#include <cstdint>

namespace axisprobe {

class IdlePolls {
public:
    // After this many polls in a row, each further one may wait idle_wait_us.
    static constexpr int idle_polls = 16;
    static constexpr std::int64_t idle_wait_us = 900;

    IdlePolls() = default;
    // A host may add a deeper stage: after deep_polls in a row, deep_wait_us a poll.
    IdlePolls(int deep_polls, std::int64_t deep_wait_us)
        : deep_polls_(deep_polls), deep_wait_us_(deep_wait_us) {}

    void reset() { in_a_row_ = 0; }
    bool idle() const { return in_a_row_ >= idle_polls; }

    // Counts one poll with nothing to show; how long it may wait (0: not yet).
    std::int64_t wait_after_empty_poll_us() {
        // Counts up to one past the last threshold, so it cannot overflow.
        if (in_a_row_ <= std::max(idle_polls, deep_polls_)) {
            ++in_a_row_;
        }
        if (in_a_row_ <= idle_polls) {
            return 0;
        }
        return deep_polls_ > 0 && in_a_row_ > deep_polls_ ? deep_wait_us_ : idle_wait_us;
    }

private:
    int deep_polls_ = 0;
    std::int64_t deep_wait_us_ = 0;
    int in_a_row_ = 0;
};

}  // namespace axisprobe
