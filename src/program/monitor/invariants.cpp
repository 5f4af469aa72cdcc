// The live monitor's invariants between passes, for the fuzzer and the soak test.
#include "monitor/invariants.h"

#include "monitor/nulls.h"

namespace axisprobe {

const char* broken_monitor_invariant(const MonitorState& s, const NullSettings& n) {
    if (s.x_count < 0 || s.x_count > 255 || s.y_count < 0 || s.y_count > 255) {
        return "a count outside 0 to 255";
    }
    if (s.x_pos < 10 || s.x_pos > 600 || s.y_pos < 10 || s.y_pos > 440) {
        return "a position outside the plot's clamps";
    }
    // After a pass the pointer and both arrow pairs stand where that pass put them.
    if (s.prev_x != s.x_pos || s.prev_y != s.y_pos) {
        return "prev_x or prev_y not at the drawn position";
    }
    if (n.x_null < 2 || n.x_null > 256 || n.y_null < 2 || n.y_null > 256) {
        return "a null outside 2 to 256";
    }
    if (s.x_marker_left != marker_left(n.x_null) || s.y_marker_left != marker_left(n.y_null)) {
        return "a null marker away from its null";
    }
    if (s.x_offset != offset_for(x_axis, n.x_null) || s.y_offset != offset_for(y_axis, n.y_null)) {
        return "a pointer offset not following its null";
    }
    if (s.step_phase != 0 && s.step_phase != 1) {
        return "step_phase outside 0 and 1";
    }
    if (s.message_age < 0 || s.message_age > 49) {
        return "message_age outside 0 to 49";
    }
    if (s.rate_passes < 0 || s.rate_passes > 19) {
        return "rate_passes outside 0 to 19";
    }
    return nullptr;
}

}  // namespace axisprobe
