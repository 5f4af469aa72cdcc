// The help viewer that F3 runs from the monitor: the topic menu and the pager.
#pragma once

#include "machine/devices.h"
#include "machine/screen.h"

namespace axisprobe {

// Returns after Esc at the menu, with the text window on rows 1 to 60.
void run_help_viewer(Screen& screen, Devices& devices);

}  // namespace axisprobe
