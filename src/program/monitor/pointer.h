// Pointer tracking: the start places of the moving pictures, one monitor pass, and the
// fire-button indicators.
#pragma once

#include <cstdint>

#include "monitor/monitor.h"

namespace axisprobe {

// Count to pointer position: 1.5 pixels per count plus the axis's offset, clamped to
// y 10 to 440 and x 10 to 600 so every image stays on the screen.
std::int16_t y_position(std::int16_t y_count, std::int16_t y_offset);
std::int16_t x_position(std::int16_t x_count, std::int16_t x_offset);

// Markers, side arrows and pointer at their start places, the jump detector's pairing
// restarted, the offsets derived from the nulls.
void start_monitor(Monitor& m);
// One sampling-and-display pass, with the jump detector and rate meter inside it. Each
// axis whose position changed moves its arrows and shows its count; the first pass after
// start_monitor shows both counts all the same.
void monitor_pass(Monitor& m);
// "ON " or "OFF" for each fire button.
void show_fire_buttons(Screen& screen, Devices& devices);

}  // namespace axisprobe
