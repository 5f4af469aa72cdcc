// The guided five-step null calibration that F2 runs from the monitor.
#include "calibration/calibration.h"

namespace axisprobe {

void run_null_calibration(Screen& /*screen*/, Devices& /*devices*/, NullSettings& /*nulls*/) {}

}  // namespace axisprobe
