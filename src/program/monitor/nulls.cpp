// Null offsets and markers: the null-set values' markers, read-outs, key adjustment and
// the pixel offsets the pointer mapping adds.
#include "monitor/nulls.h"

#include <algorithm>

#include "machine/rounding.h"
#include "monitor/axes.h"

namespace axisprobe {

namespace {

// Free format, then two spaces that wipe the tail of a longer value printed before.
void show_readout(StepScreen& out, const MonitorAxis& axis, std::int16_t value) {
    out.set_color(axis.colour);
    out.locate(axis.null_row, null_column);
    out.print_number(value, false);
    out.print_text("  ", true);
}

// The marker is erased and drawn again even when a bound kept the value: the screen
// then looks the same.
void move_marker(Monitor& m, const MonitorAxis& axis, std::int16_t& left,
                 std::int16_t null_value, const Image& marker) {
    m.out.put_xor(left, axis.bar_y, marker);
    left = marker_left(null_value);
    m.out.put_xor(left, axis.bar_y, marker);
}

void update_y(Monitor& m) {
    move_marker(m, y_axis, m.state.y_marker_left, m.nulls.y_null, m.sprites.y_marker);
    show_readout(m.out, y_axis, m.nulls.y_null);
    m.state.y_offset = y_offset_for(m.nulls.y_null);
}

void update_x(Monitor& m) {
    move_marker(m, x_axis, m.state.x_marker_left, m.nulls.x_null, m.sprites.x_marker);
    show_readout(m.out, x_axis, m.nulls.x_null);
    m.state.x_offset = x_offset_for(m.nulls.x_null);
}

// Each key enforces only the bound in its own direction, so a calibrated value beyond
// the other bound is moved from where it stands.
std::int16_t lowered(std::int16_t value) {
    return static_cast<std::int16_t>(std::max(value - 2, 10));
}
std::int16_t raised(std::int16_t value) {
    return static_cast<std::int16_t>(std::min(value + 2, 245));
}

}  // namespace

std::int16_t marker_left(std::int16_t null_value) { return rnd(0.5 * null_value + 25); }

std::int16_t y_offset_for(std::int16_t y_null) {
    return static_cast<std::int16_t>(rnd(1.5 * y_null) - 188);
}

std::int16_t x_offset_for(std::int16_t x_null) {
    return static_cast<std::int16_t>(rnd(1.5 * x_null) + 36);
}

void place_null_markers(Monitor& m) {
    m.state.x_marker_left = marker_left(m.nulls.x_null);
    m.out.put_xor(m.state.x_marker_left, x_axis.bar_y, m.sprites.x_marker);
    m.state.y_marker_left = marker_left(m.nulls.y_null);
    m.out.put_xor(m.state.y_marker_left, y_axis.bar_y, m.sprites.y_marker);
}

void derive_pointer_offsets(Monitor& m) {
    m.state.y_offset = y_offset_for(m.nulls.y_null);
    m.state.x_offset = x_offset_for(m.nulls.x_null);
}

void adjust_null(Monitor& m, KeyString key) {
    if (key == keys::up) {
        m.nulls.y_null = lowered(m.nulls.y_null);
        update_y(m);
    } else if (key == keys::down) {
        m.nulls.y_null = raised(m.nulls.y_null);
        update_y(m);
    } else if (key == keys::left) {
        m.nulls.x_null = lowered(m.nulls.x_null);
        update_x(m);
    } else if (key == keys::right) {
        m.nulls.x_null = raised(m.nulls.x_null);
        update_x(m);
    }
}

void show_null_readouts(Monitor& m) {
    show_readout(m.out, x_axis, m.nulls.x_null);
    show_readout(m.out, y_axis, m.nulls.y_null);
}

}  // namespace axisprobe
