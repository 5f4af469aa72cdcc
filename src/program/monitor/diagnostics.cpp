// The jump detector and the sample-rate meter, run at fixed places inside a monitor pass.
#include "monitor/diagnostics.h"

#include <cstdlib>

#include "machine/device_model.h"
#include "machine/faults.h"
#include "monitor/axes.h"
#include "monitor/lower_panel.h"
#include "screen/blank_rows.h"

namespace axisprobe {

namespace {

std::int16_t step_size(std::int16_t pos, std::int16_t prev) {
    return static_cast<std::int16_t>(std::abs(pos - prev));
}

// The number is the difference of two pointer steps in pixels; the word after it is
// "COUNTS" all the same.
void report_jump(Monitor& m, const MonitorAxis& axis, std::int16_t d) {
    m.out.set_color(axis.colour);
    m.out.locate(axis.jump_row, jump_column);
    m.out.print_text(d > 250 ? axis.roll_over : axis.flat_spot, false);
    m.out.print_number(d, false);
    m.out.print_text("COUNTS ", true);
    m.state.message_age = 0;
}

}  // namespace

void begin_pass_timing(Monitor& m) {
    m.state.pass_start = m.out.step([&] { return m.devices.seconds_since_midnight(); });
}

void check_jumps(Monitor& m) {
    MonitorState& s = m.state;
    if (s.step_phase == 0) {
        s.first_step_y = step_size(s.y_pos, s.prev_y);
        s.first_step_x = step_size(s.x_pos, s.prev_x);
        return;
    }
    s.second_step_y = step_size(s.y_pos, s.prev_y);
    s.second_step_x = step_size(s.x_pos, s.prev_x);
    const std::int16_t dy = step_size(s.first_step_y, s.second_step_y);
    if (dy > 25) {
        report_jump(m, y_axis, dy);
    }
    const std::int16_t dx = step_size(s.first_step_x, s.second_step_x);
    if (dx > 25) {
        report_jump(m, x_axis, dx);
    }
}

void update_rate_meter(Monitor& m) {
    MonitorState& s = m.state;
    s.pass_end = m.out.step([&] { return m.devices.seconds_since_midnight(); });
    s.rate_total =
        static_cast<float>(seconds_between_readings(s.pass_start, s.pass_end)) + s.rate_total;
    ++s.rate_passes;
    if (s.rate_passes < 20) {
        return;
    }
    s.rate_total = s.rate_total / 20;
    // Twenty passes within one clock tick sum to zero: the inversion faults, and the
    // recovery sets rate_total to 1.0 before the inversion runs again.
    m.out.step([&] {
        if (s.rate_total == 0.0F) {
            throw ArithmeticFault("division by zero in the sample-rate meter");
        }
        s.rate_total = 1.0F / s.rate_total;
    });
    m.out.set_color(sample_rate.colour);
    blank_rows(m.out, sample_rate_value);
    m.out.locate(sample_rate.row, sample_rate.value_column);
    m.out.print_using("##.#", s.rate_total, true);
    s.rate_total = 0.0F;
    s.rate_passes = 0;
}

void age_jump_messages(Monitor& m) {
    MonitorState& s = m.state;
    if (++s.step_phase == 2) {
        s.step_phase = 0;
    }
    if (++s.message_age == 50) {
        blank_rows(m.out, jump_message_block(y_axis));
        blank_rows(m.out, jump_message_block(x_axis));
        s.message_age = 0;
    }
}

}  // namespace axisprobe
