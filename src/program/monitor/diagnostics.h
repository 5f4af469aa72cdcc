// The jump detector and the sample-rate meter, run at fixed places inside a monitor pass.
#pragma once

#include "monitor/monitor.h"

namespace axisprobe {

// pass_start from the clock.
void begin_pass_timing(Monitor& m);
// Stores this pass's step (phase 0) or compares it with the stored one (phase 1) and
// reports a difference above 25 pixels on row 50 (Y) or 52 (X).
void check_jumps(Monitor& m);
// Adds the pass time; every 20 passes shows the passes per second on row 35.
void update_rate_meter(Monitor& m);
// Advances the pass pair and blanks both message rows 50 passes after the last message.
void age_jump_messages(Monitor& m);

}  // namespace axisprobe
