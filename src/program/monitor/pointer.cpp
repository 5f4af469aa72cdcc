// Pointer tracking: the start places of the moving pictures, one monitor pass, and the
// fire-button indicators.
#include "monitor/pointer.h"

#include <algorithm>

#include "monitor/axes.h"
#include "monitor/diagnostics.h"
#include "monitor/lower_panel.h"
#include "monitor/nulls.h"
#include "machine/rounding.h"

namespace axisprobe {

namespace {

// Between passes the pointer stands at (prev_x - 6, prev_y - 6), the Y arrows at
// (410, prev_y) and the X arrows at (prev_x, 190); each move puts an image once at its
// recorded place (erasing it) and once at the new one.
constexpr int y_arrows_x = 410;
constexpr int x_arrows_y = 190;
constexpr int pointer_inset = 6;

std::int16_t clamped(std::int16_t pos, std::int16_t low, std::int16_t high) {
    return std::clamp(pos, low, high);
}

void print_count(Screen& screen, const MonitorAxis& axis, std::int16_t count) {
    screen.set_color(axis.colour);
    screen.locate(axis.count_row, count_column);
    screen.print_using("###", count, true);
}

// The side arrows and read-out of one axis, retried as a whole. prev_y is updated
// before the read-out, so a repeat after a fault in the read-out erases and redraws the
// arrows at the new place and prints again.
void move_y_arrows(Screen& screen, Monitor& m) {
    MonitorState& s = m.state;
    screen.put_xor(y_arrows_x, s.prev_y, m.sprites.y_arrows);
    screen.put_xor(y_arrows_x, s.y_pos, m.sprites.y_arrows);
    s.prev_y = s.y_pos;
    print_count(screen, y_axis, s.y_count);
}

void move_x_arrows(Screen& screen, Monitor& m) {
    MonitorState& s = m.state;
    screen.put_xor(s.prev_x, x_arrows_y, m.sprites.x_arrows);
    screen.put_xor(s.x_pos, x_arrows_y, m.sprites.x_arrows);
    s.prev_x = s.x_pos;
    print_count(screen, x_axis, s.x_count);
}

// The latch shows a tap between two passes; the held-now query keeps a button that is
// held down reading "ON " on every pass, not only on passes that follow a clock tick.
// The latch is asked first on every pass, so its record is cleared as before.
void show_button(Screen& screen, Devices& devices, Button button) {
    const PanelReadout& place = fire_buttons[static_cast<std::size_t>(button)];
    const bool on = devices.button_latched(button) != 0 || devices.button_down(button) != 0;
    screen.set_color(on ? fire_on_colour : fire_off_colour);
    screen.locate(place.row, place.value_column);
    screen.print_text(on ? "ON " : "OFF", true);
}

}  // namespace

std::int16_t y_position(std::int16_t y_count, std::int16_t y_offset) {
    return clamped(rnd(1.5 * y_count + y_offset), 10, 440);
}

std::int16_t x_position(std::int16_t x_count, std::int16_t x_offset) {
    return clamped(rnd(1.5 * x_count + x_offset), 10, 600);
}

void start_monitor(Monitor& m) {
    MonitorState& s = m.state;
    place_null_markers(m);
    m.out.put_xor(y_arrows_x, 175, m.sprites.y_arrows);
    m.out.put_xor(420, x_arrows_y, m.sprites.x_arrows);
    s.prev_y = 175;
    s.prev_x = 420;
    m.out.put_xor(s.prev_x - pointer_inset, s.prev_y - pointer_inset, m.sprites.pointer);
    s.message_age = 0;
    s.step_phase = 0;
    derive_pointer_offsets(m);
    s.counts_unshown = true;
}

void monitor_pass(Monitor& m) {
    MonitorState& s = m.state;
    begin_pass_timing(m);
    // Y first: the two counts come from two successive samples of the port.
    s.y_count = m.out.step([&] { return m.devices.read_axis(1); });
    s.x_count = m.out.step([&] { return m.devices.read_axis(0); });
    s.y_pos = y_position(s.y_count, s.y_offset);
    s.x_pos = x_position(s.x_count, s.x_offset);

    if (s.y_pos != s.prev_y || s.x_pos != s.prev_x) {
        m.out.put_xor(s.prev_x - pointer_inset, s.prev_y - pointer_inset, m.sprites.pointer);
        m.out.put_xor(s.x_pos - pointer_inset, s.y_pos - pointer_inset, m.sprites.pointer);
    }
    check_jumps(m);
    // On the first pass after start_monitor an axis that stands at its start place shows
    // its count too: a stick at rest there would otherwise leave the read-out blank.
    if (s.y_pos != s.prev_y) {
        m.out.step([&](Screen& screen) { move_y_arrows(screen, m); });
    } else if (s.counts_unshown) {
        m.out.step([&](Screen& screen) { print_count(screen, y_axis, s.y_count); });
    }
    if (s.x_pos != s.prev_x) {
        m.out.step([&](Screen& screen) { move_x_arrows(screen, m); });
    } else if (s.counts_unshown) {
        m.out.step([&](Screen& screen) { print_count(screen, x_axis, s.x_count); });
    }
    s.counts_unshown = false;
    update_rate_meter(m);
    age_jump_messages(m);
    m.out.step([&](Screen& screen) { show_fire_buttons(screen, m.devices); });
}

void show_fire_buttons(Screen& screen, Devices& devices) {
    show_button(screen, devices, Button::a);
    show_button(screen, devices, Button::b);
}

}  // namespace axisprobe
