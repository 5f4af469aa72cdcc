// MonitorState: the live monitor's variables, all zero at program start.
#pragma once

#include <cstdint>

namespace axisprobe {

struct MonitorState {
    // Pointer tracking.
    std::int16_t x_count = 0;
    std::int16_t y_count = 0;
    std::int16_t x_pos = 0;
    std::int16_t y_pos = 0;
    std::int16_t prev_x = 0;
    std::int16_t prev_y = 0;
    // Set by start_monitor: the pass after it prints both counts, moved or not.
    bool counts_unshown = false;
    // Null offsets and markers.
    std::int16_t x_offset = 0;
    std::int16_t y_offset = 0;
    std::int16_t x_marker_left = 0;
    std::int16_t y_marker_left = 0;
    // Jump detector.
    std::int16_t step_phase = 0;
    std::int16_t first_step_x = 0;
    std::int16_t first_step_y = 0;
    std::int16_t second_step_x = 0;
    std::int16_t second_step_y = 0;
    std::int16_t message_age = 0;
    // Sample-rate meter.
    float pass_start = 0.0F;
    float pass_end = 0.0F;
    float rate_total = 0.0F;
    std::int16_t rate_passes = 0;
};

}  // namespace axisprobe
