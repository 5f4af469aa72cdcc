// The guided five-step null calibration that F2 runs from the monitor.
#pragma once

#include <cstdint>

#include "monitor/null_settings.h"
#include "machine/devices.h"
#include "machine/screen.h"

namespace axisprobe {

// Leads the user through five stick positions, reports both ranges and replaces both
// null-set values. Works in the monitor's lower left panel; the caller redraws after.
void run_null_calibration(Screen& screen, Devices& devices, NullSettings& nulls);

// The null-set value that centres an axis of the given dynamic range: 256 - range / 2,
// an exact half rounded to even (255 gives 128, 0 gives 256, 509 gives 2).
std::int16_t null_from_range(std::int16_t range);

}  // namespace axisprobe
