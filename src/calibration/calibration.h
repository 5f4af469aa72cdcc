// The guided five-step null calibration that F2 runs from the monitor.
#pragma once

#include "monitor/null_settings.h"
#include "platform/devices.h"
#include "platform/screen.h"

namespace axisprobe {

// Leads the user through five stick positions, reports both ranges and replaces both
// null-set values. Works in the monitor's lower left panel; the caller redraws after.
void run_null_calibration(Screen& screen, Devices& devices, NullSettings& nulls);

}  // namespace axisprobe
