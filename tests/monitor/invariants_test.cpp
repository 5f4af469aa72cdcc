// The monitor's invariant checker, which the soak test and the fuzzer trust: every bound
// it keeps, broken by one step at a time, is caught; the values at each bound pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "monitor/axes.h"
#include "monitor/invariants.h"
#include "monitor/nulls.h"

namespace axisprobe::testing {
namespace {

// A monitor between two passes.
struct Between {
    MonitorState state;
    NullSettings nulls;
};

// The pointer and the side arrows where that pass drew them.
void put_x(Between& b, std::int16_t x) {
    b.state.x_pos = x;
    // Both move together so that put_x(b, 601) breaks only the clamp bound, not also the match
    // between prev_x and the drawn position.
    b.state.prev_x = x;
}
void put_y(Between& b, std::int16_t y) {
    b.state.y_pos = y;
    b.state.prev_y = y;
}

// A null with its marker and offset following it.
void set_x_null(Between& b, std::int16_t n) {
    b.nulls.x_null = n;
    // Derived again from n even when n is out of range, so that a null of 257 is reported for its
    // range and not for a stale marker or offset.
    b.state.x_marker_left = marker_left(n);
    b.state.x_offset = offset_for(x_axis, n);
}
void set_y_null(Between& b, std::int16_t n) {
    b.nulls.y_null = n;
    // The marker formula is shared with X but the offset is not: a null of 256 puts both markers
    // at 153, with offsets of 196 for Y and 420 for X.
    b.state.y_marker_left = marker_left(n);
    b.state.y_offset = offset_for(y_axis, n);
}

// The stick at rest with both nulls at 128; the counters as start_monitor leaves them.
Between at_rest() {
    // step_phase, message_age and rate_passes keep their initial values from MonitorState; the "at
    // rest" row would fail if one of them started out of bounds.
    Between b;
    b.state.x_count = 128;
    b.state.y_count = 128;
    // Where a pass draws a count of 128: 1.5 x 128 = 192, plus the X offset of 228 gives 420, and
    // plus the Y offset of 4 gives 196.
    put_x(b, 420);
    put_y(b, 196);
    set_x_null(b, 128);
    set_y_null(b, 128);
    return b;
}

struct RunCase {
    const char* name;
    // Other fields stay put: "x count 0" must hold with the pointer still at 420, so a position is
    // not expected to be checked against its count.
    std::function<void(Between&)> change;
    const char* broken;  // nullptr: every invariant holds
};

TEST(MonitorInvariants, EachBrokenBoundIsCaughtAndEachBoundItselfHolds) {
    // Compared with the checker's answer by content, so each text must match its wording exactly.
    const char* count = "a count outside 0 to 255";
    const char* position = "a position outside the plot's clamps";
    const char* drawn = "prev_x or prev_y not at the drawn position";
    // Wider than the 10 to 245 that the cursor keys keep to, because calibration can leave a null
    // beyond them: a stick that never moves gives 256.
    const char* null_range = "a null outside 2 to 256";
    const char* marker = "a null marker away from its null";
    const char* offset = "a pointer offset not following its null";
    const char* phase = "step_phase outside 0 and 1";
    // A message's own pass leaves the age at 1; the 50th pass, counting that one, blanks the rows
    // and returns it to 0, so 49 is the highest value left between passes.
    const char* age = "message_age outside 0 to 49";
    // The 20th pass closes a rate group and sets the count back to 0, so 19 is the most a finished
    // pass leaves.
    const char* passes = "rate_passes outside 0 to 19";
    // Each row changes one thing: a value at a bound, which holds, or one step past it.
    const RunCase cases[] = {
        {"at rest", [](Between&) {}, nullptr},
        {"x count 0", [](Between& b) { b.state.x_count = 0; }, nullptr},
        {"x count 255", [](Between& b) { b.state.x_count = 255; }, nullptr},
        {"x count -1", [](Between& b) { b.state.x_count = -1; }, count},
        {"x count 256", [](Between& b) { b.state.x_count = 256; }, count},
        {"y count 0", [](Between& b) { b.state.y_count = 0; }, nullptr},
        {"y count 255", [](Between& b) { b.state.y_count = 255; }, nullptr},
        {"y count -1", [](Between& b) { b.state.y_count = -1; }, count},
        {"y count 256", [](Between& b) { b.state.y_count = 256; }, count},
        {"x at 10", [](Between& b) { put_x(b, 10); }, nullptr},
        {"x at 600", [](Between& b) { put_x(b, 600); }, nullptr},
        {"x at 9", [](Between& b) { put_x(b, 9); }, position},
        {"x at 601", [](Between& b) { put_x(b, 601); }, position},
        {"y at 10", [](Between& b) { put_y(b, 10); }, nullptr},
        {"y at 440", [](Between& b) { put_y(b, 440); }, nullptr},
        {"y at 9", [](Between& b) { put_y(b, 9); }, position},
        {"y at 441", [](Between& b) { put_y(b, 441); }, position},
        {"prev_x one short", [](Between& b) { b.state.prev_x = 419; }, drawn},
        {"prev_y one past", [](Between& b) { b.state.prev_y = 197; }, drawn},
        {"x null 2", [](Between& b) { set_x_null(b, 2); }, nullptr},
        {"x null 256", [](Between& b) { set_x_null(b, 256); }, nullptr},
        {"x null 1", [](Between& b) { set_x_null(b, 1); }, null_range},
        {"x null 257", [](Between& b) { set_x_null(b, 257); }, null_range},
        {"y null 2", [](Between& b) { set_y_null(b, 2); }, nullptr},
        {"y null 256", [](Between& b) { set_y_null(b, 256); }, nullptr},
        {"y null 1", [](Between& b) { set_y_null(b, 1); }, null_range},
        {"y null 257", [](Between& b) { set_y_null(b, 257); }, null_range},
        {"x marker one right", [](Between& b) { ++b.state.x_marker_left; }, marker},
        {"y marker one left", [](Between& b) { --b.state.y_marker_left; }, marker},
        {"x offset one up", [](Between& b) { ++b.state.x_offset; }, offset},
        {"y offset one down", [](Between& b) { --b.state.y_offset; }, offset},
        {"phase 1", [](Between& b) { b.state.step_phase = 1; }, nullptr},
        {"phase -1", [](Between& b) { b.state.step_phase = -1; }, phase},
        {"phase 2", [](Between& b) { b.state.step_phase = 2; }, phase},
        {"age 49", [](Between& b) { b.state.message_age = 49; }, nullptr},
        {"age -1", [](Between& b) { b.state.message_age = -1; }, age},
        {"age 50", [](Between& b) { b.state.message_age = 50; }, age},
        {"19 passes", [](Between& b) { b.state.rate_passes = 19; }, nullptr},
        {"passes -1", [](Between& b) { b.state.rate_passes = -1; }, passes},
        {"passes 20", [](Between& b) { b.state.rate_passes = 20; }, passes},
    };
    for (const RunCase& c : cases) {
        Between b = at_rest();
        c.change(b);
        const char* found = broken_monitor_invariant(b.state, b.nulls);
        // A null pointer means no broken bound; it is turned into a word first because std::string
        // cannot be built from a null pointer.
        EXPECT_EQ(std::string(found == nullptr ? "nothing" : found),
                  std::string(c.broken == nullptr ? "nothing" : c.broken))
            << c.name;
    }
}

}  // namespace
}  // namespace axisprobe::testing
