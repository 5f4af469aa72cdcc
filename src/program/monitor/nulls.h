// Null offsets and markers: the null-set values' markers, read-outs, key adjustment and
// the pixel offsets the pointer mapping adds.
#pragma once

#include <cstdint>

#include "monitor/axes.h"
#include "monitor/monitor.h"
#include "machine/key_string.h"

namespace axisprobe {

// Left edge of a null marker under its bar: 0.5 pixel per count, from x 25.
std::int16_t marker_left(std::int16_t null_value);
// Pixels the axis's pointer mapping adds to 1.5 x count; rounding is done on 1.5 x null
// alone.
std::int16_t offset_for(const MonitorAxis& axis, std::int16_t null_value);

// Computes both marker places from the nulls and draws both markers.
void place_null_markers(Monitor& m);
// y_offset and x_offset from the current nulls.
void derive_pointer_offsets(Monitor& m);
// One cursor key (up, down, left, right): moves its null by 2 within its own bound,
// moves the marker, prints the read-out and derives the new offset.
void adjust_null(Monitor& m, KeyString key);
// The X read-out, then the Y read-out.
void show_null_readouts(Monitor& m);

}  // namespace axisprobe
