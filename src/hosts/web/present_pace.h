// When the page presents a changed picture: at the next animation frame, unless every
// change lies inside the quiet cells (the monitor's rate read-out, which changes some
// thirty times a second at rest); those are presented at most quiet_interval_us after the
// last present, then with what the screen holds by then.
#pragma once

#include <cstdint>

#include "machine/changed_regions.h"
#include "machine/screen.h"

namespace axisprobe::web {

// Cells of the vga16 text grid, rows and columns counted from 1, both ends included.
struct QuietCells {
    int first_row = 0;
    int last_row = 0;
    int first_column = 0;
    int last_column = 0;
};

class PresentPace {
public:
    // Four times a second: a read-out that changes faster cannot be read anyway, and each
    // animation frame costs the browser far more than the program's passes.
    static constexpr std::int64_t quiet_interval_us = 250'000;

    void set_quiet_cells(const QuietCells& cells) { quiet_ = cells; }

    // How long after now_us the screen's changes should be presented: 0 for the next
    // frame.
    std::int64_t wait_us(const Screen& screen, std::int64_t now_us) const;
    void presented(std::int64_t now_us) {
        last_present_us_ = now_us;
        presented_once_ = true;
    }

private:
    // The quiet cells' pixels on the screen as it stands (none outside vga16).
    Region quiet_region(const Screen& screen) const;

    QuietCells quiet_;
    std::int64_t last_present_us_ = 0;
    bool presented_once_ = false;
};

}  // namespace axisprobe::web
