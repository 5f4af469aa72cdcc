// HeadlessDisplay: refusals come from the scenario; changes go to events.log.
#include "scripted/headless_display.h"

#include <algorithm>
#include <string>

#include "machine/screen.h"
#include "scripted/scripted_devices.h"

namespace axisprobe::scripted {

using scenario::Refusal;

// Answers whether a mode or grid can be shown by searching the scenario's refusals, and writes
// screen changes to the log when one was given. A refusal with its grid flag set does not count
// against a mode.
bool HeadlessDisplay::can_show_mode(Mode mode) {
    return std::none_of(refusals_.begin(), refusals_.end(),
                        [mode](const Refusal& r) { return !r.grid && r.mode == mode; });
}

// The mode is ignored: a refused 80 by 50 grid is refused in whichever mode it is asked for.
bool HeadlessDisplay::can_show_grid(Mode /*mode*/, int columns, int rows) {
    return std::none_of(refusals_.begin(), refusals_.end(), [&](const Refusal& r) {
        return r.grid && r.columns == columns && r.rows == rows;
    });
}

void HeadlessDisplay::changed(const Screen& screen, ScreenChange what) {
    if (log_to_ == nullptr) {
        return;
    }
    if (what == ScreenChange::mode) {
        log_to_->log(screen.mode() == Mode::text ? "mode text" : "mode vga16");
    } else {
        log_to_->log("grid " + std::to_string(screen.columns()) + "x" +
                     std::to_string(screen.rows()));
    }
}

}  // namespace axisprobe::scripted
