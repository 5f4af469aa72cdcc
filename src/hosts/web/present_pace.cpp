// The present pace: a change wholly inside the quiet cells waits for its interval.
#include "web/present_pace.h"

#include <algorithm>

namespace axisprobe::web {

// Decides how long a changed picture may wait: quiet_region turns the quiet cells into pixels, and
// wait_us delays the changes only if they all lie inside. presented() must follow each present,
// since the wait counts from it.
Region PresentPace::quiet_region(const Screen& screen) const {
    if (screen.mode() != Mode::vga16 || quiet_.first_row < 1 || quiet_.first_column < 1) {
        return Region{};
    }
    const int cell_width = Screen::width_px / screen.columns();
    const int cell_height = Screen::height_px / screen.rows();
    return intersected(
        Region{(quiet_.first_column - 1) * cell_width, (quiet_.first_row - 1) * cell_height,
               (quiet_.last_column - quiet_.first_column + 1) * cell_width,
               (quiet_.last_row - quiet_.first_row + 1) * cell_height},
        screen.picture());
}

std::int64_t PresentPace::wait_us(const Screen& screen, std::int64_t now_us) const {
    const Region quiet = quiet_region(screen);
    if (!presented_once_ || quiet.empty() || !screen.has_changes()) {
        return 0;
    }
    for (const Region& change : screen.changes()) {
        if (!quiet.contains(change)) {
            return 0;
        }
    }
    // Last presented at 1,000,000 and asked at 1,100,000, this leaves 150,000; from 1,250,000 on
    // it is 0.
    return std::max<std::int64_t>(last_present_us_ + quiet_interval_us - now_us, 0);
}

}  // namespace axisprobe::web
