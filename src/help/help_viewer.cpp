// The help viewer that F3 runs from the monitor: the topic menu and the pager.
#include "help/help_viewer.h"

namespace axisprobe {

void run_help_viewer(Screen& /*screen*/, Devices& /*devices*/) {}

}  // namespace axisprobe
