// The live monitor's invariants between passes, for the fuzzer and the soak test.
#pragma once

#include "monitor/monitor_state.h"
#include "monitor/null_settings.h"

namespace axisprobe {

// Returns what is broken, or nullptr when every invariant holds: counts, positions and
// the places of the images within their bounds, the markers and offsets following the
// nulls, and the detector's and meter's counters within their ranges.
const char* broken_monitor_invariant(const MonitorState& state, const NullSettings& nulls);

}  // namespace axisprobe
