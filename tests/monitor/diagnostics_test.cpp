// The jump detector and the sample-rate meter.
#include <gtest/gtest.h>

#include "monitor/diagnostics.h"
#include "monitor_rig.h"

namespace axisprobe::testing {
namespace {

constexpr int message_width = 31;  // a 3-digit message runs from column 2 to 32

// One pass pair given as pointer steps in pixels: phase 0 takes the first step of each
// axis, phase 1 the second and compares.
void step_pair(MonitorRig& rig, int first_y, int second_y, int first_x, int second_x) {
    MonitorState& s = rig.state;
    s.prev_y = 100;
    s.prev_x = 300;
    s.y_pos = static_cast<std::int16_t>(s.prev_y + first_y);
    s.x_pos = static_cast<std::int16_t>(s.prev_x - first_x);
    s.step_phase = 0;
    check_jumps(rig.monitor);
    s.prev_y = s.y_pos;
    s.prev_x = s.x_pos;
    s.y_pos = static_cast<std::int16_t>(s.prev_y - second_y);
    s.x_pos = static_cast<std::int16_t>(s.prev_x + second_x);
    s.step_phase = 1;
    check_jumps(rig.monitor);
}

TEST(JumpDetector, ReportsStepDifferencesAbove25) {
    struct Case {
        int first_y, second_y, first_x, second_x;
        const char* row_50;
        const char* row_52;
    };
    const Case cases[] = {
        {0, 25, 25, 0, "", ""},
        {0, 26, 0, 0, "Y AXIS FLAT SPOT AT 26 COUNTS ", ""},
        {30, 0, 0, 0, "Y AXIS FLAT SPOT AT 30 COUNTS ", ""},
        {3, 28, 0, 0, "", ""},  // 25 between two steps that both move
        {250, 0, 0, 0, "Y AXIS FLAT SPOT AT 250 COUNTS ", ""},
        {0, 251, 0, 0, "Y AXIS ROLL OVER AT 251 COUNTS ", ""},
        {0, 0, 26, 0, "", "X AXIS FLAT SPOT AT 26 COUNTS "},
        {0, 0, 0, 251, "", "X AXIS ROLL OVER AT 251 COUNTS "},
        {40, 40, 100, 100, "", ""},  // steady motion, however fast
        {0, 376, 372, 0, "Y AXIS ROLL OVER AT 376 COUNTS ", "X AXIS ROLL OVER AT 372 COUNTS "},
    };
    for (const Case& c : cases) {
        MonitorRig rig;
        rig.state.message_age = 17;
        step_pair(rig, c.first_y, c.second_y, c.first_x, c.second_x);
        const std::string row_50 = rig.text(50, 2, message_width);
        const std::string row_52 = rig.text(52, 2, message_width);
        EXPECT_EQ(row_50, (c.row_50 + std::string(message_width, ' ')).substr(0, message_width));
        EXPECT_EQ(row_52, (c.row_52 + std::string(message_width, ' ')).substr(0, message_width));
        const bool any = *c.row_50 != '\0' || *c.row_52 != '\0';
        EXPECT_EQ(rig.state.message_age, any ? 0 : 17) << c.row_50 << c.row_52;
        if (*c.row_50 != '\0') {
            EXPECT_EQ(rig.screen.cell(50, 2).colour, 12);
        }
        if (*c.row_52 != '\0') {
            EXPECT_EQ(rig.screen.cell(52, 2).colour, 11);
        }
    }
}

TEST(JumpDetector, YRollOverFrom255To0AfterAQuietPass) {
    MonitorRig rig;
    rig.pass(255, 128);  // phase 0: 175 -> 386
    rig.pass(255, 128);  // phase 1: quiet, so the first step of 211 is reported
    EXPECT_EQ(rig.text(50, 2, 24), "Y AXIS FLAT SPOT AT 211 ");
    rig.pass(255, 128);  // phase 0: quiet
    rig.pass(0, 128);    // phase 1: 386 -> 10
    EXPECT_EQ(rig.text(50, 2, message_width), "Y AXIS ROLL OVER AT 376 COUNTS ");
    EXPECT_EQ(rig.text(52, 2, message_width), std::string(message_width, ' '));
}

TEST(JumpDetector, PairsDoNotOverlap) {
    MonitorRig rig;
    rig.pass(114, 128);  // phase 0 at the start place (175, 420): no step
    rig.pass(114, 128);  // phase 1: no step
    rig.pass(134, 128);  // phase 0: a step of 30 (175 -> 205)
    rig.pass(134, 128);  // phase 1: quiet, reported
    EXPECT_EQ(rig.text(50, 2, 22), "Y AXIS FLAT SPOT AT 30");
    rig.pass(114, 128);  // phase 0: 30 back; phase 1 below moves 30 too: steady, silent
    rig.pass(134, 128);
    rig.pass(134, 128);  // phase 0 quiet
    rig.pass(134, 128);  // phase 1 quiet
    EXPECT_EQ(rig.state.message_age, 5);
}

TEST(JumpDetector, MessageRowsAreBlanked50PassesAfterTheLastMessage) {
    MonitorRig rig;
    rig.pass(114, 128);
    rig.pass(114, 128);
    rig.pass(134, 128);
    rig.pass(134, 128);  // the message's pass
    ASSERT_EQ(rig.text(50, 2, 6), "Y AXIS");
    rig.pass(134, 0);  // phase 0: X 420 -> 228
    rig.pass(134, 0);  // phase 1: an X message; both rows now count from here
    ASSERT_EQ(rig.text(52, 2, 6), "X AXIS");
    for (int i = 0; i < 48; ++i) {
        rig.pass(134, 0);
    }
    EXPECT_EQ(rig.text(50, 2, 6), "Y AXIS") << "49 passes counting the message's own";
    EXPECT_EQ(rig.text(52, 2, 6), "X AXIS");
    rig.pass(134, 0);
    EXPECT_EQ(rig.text(50, 1, 33), std::string(33, ' '));
    EXPECT_EQ(rig.text(52, 1, 33), std::string(33, ' '));
    EXPECT_EQ(rig.state.message_age, 0);
}

// Twenty passes, each given by its clock readings at the start and at the end.
struct Group {
    std::vector<std::pair<float, float>> passes;
};

Group uniform(float start, float seconds) {
    Group g;
    for (int i = 0; i < 20; ++i) {
        const float t = start + static_cast<float>(i);
        g.passes.emplace_back(t, t + seconds);
    }
    return g;
}

void run_group(MonitorRig& rig, const Group& g) {
    for (const auto& [start, end] : g.passes) {
        rig.devices.clock = {start, end};
        rig.pass(128, 128);
    }
}

TEST(RateMeter, ShowsPassesPerSecondAfterEachGroupOf20) {
    MonitorRig rig;
    Group one_long = uniform(10.0F, 0.0F);
    one_long.passes[7].second += 0.5F;  // 0.5 s in 20 passes: 40 per second
    Group midnight = uniform(1.0F, 0.015625F);
    midnight.passes[0] = {86399.9921875F, 0.0078125F};
    struct Case {
        const char* what;
        Group group;
        const char* shown;  // row 35 from column 22, ten cells
    };
    const Case cases[] = {
        {"1/16 s each", uniform(100.0F, 0.0625F), "16.0      "},
        {"one long pass", one_long, "40.0      "},
        {"a pass across midnight", midnight, "64.0      "},
        {"fast passes", uniform(1000.0F, 0.0009765625F), "%1024.0   "},
        {"slow passes", uniform(0.0F, 8.0F), " 0.1      "},
    };
    for (const Case& c : cases) {
        run_group(rig, c.group);
        EXPECT_EQ(rig.text(35, 22, 10), c.shown) << c.what;
        EXPECT_EQ(rig.screen.cell(35, 22).colour, 14);
        EXPECT_EQ(rig.state.rate_passes, 0);
        EXPECT_EQ(rig.state.rate_total, 0.0F);
    }
    EXPECT_EQ(rig.devices.beeps, 0);
}

TEST(RateMeter, NothingIsShownBeforeThe20thPass) {
    MonitorRig rig;
    Group g = uniform(5.0F, 0.0625F);
    g.passes.pop_back();
    run_group(rig, g);
    EXPECT_FALSE(rig.screen.cell(35, 22).printed);
    EXPECT_EQ(rig.state.rate_passes, 19);
    EXPECT_FLOAT_EQ(rig.state.rate_total, 19 * 0.0625F);
}

TEST(RateMeter, AZeroGroupBeepsOnceAndShowsOne) {
    MonitorRig rig;
    run_group(rig, uniform(7.0F, 0.0625F));
    run_group(rig, uniform(50.0F, 0.0F));
    EXPECT_EQ(rig.devices.beeps, 1);
    ASSERT_EQ(rig.devices.faults.size(), 1U);
    EXPECT_EQ(rig.devices.faults[0], FaultKind::arithmetic);
    EXPECT_EQ(rig.text(35, 22, 10), " 1.0      ");
    EXPECT_EQ(rig.state.rate_passes, 0);
    EXPECT_EQ(rig.state.rate_total, 0.0F) << "a new group starts after the report";
    run_group(rig, uniform(90.0F, 0.0F));
    EXPECT_EQ(rig.devices.beeps, 2);
    run_group(rig, uniform(120.0F, 0.0625F));
    EXPECT_EQ(rig.text(35, 22, 10), "16.0      ") << "the meter carries on";
    EXPECT_EQ(rig.devices.beeps, 2);
}

}  // namespace
}  // namespace axisprobe::testing
