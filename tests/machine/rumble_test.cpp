// The motors' runs: strengths and words, the check's order for each kind of device, the
// window's keys, and a sequence handed out a second a run on the host's clock.
#include <gtest/gtest.h>

#include <vector>

#include "machine/rumble.h"

namespace axisprobe {
namespace {

TEST(Rumble, TheCheckRunsEachMotorTheDeviceHasAtEachStrength) {
    struct Case {
        Motors motors;
        std::vector<Motor> in_order;
    };
    // The first flag stands for the low and high motors, the second for the trigger motors.
    // Running both together counts as a motor of its own, so {true, false} gives three entries.
    const std::vector<Case> cases = {
        {{false, false}, {}},
        {{true, false}, {Motor::low, Motor::high, Motor::both}},
        {{true, true}, {Motor::low, Motor::high, Motor::both, Motor::triggers}},
        {{false, true}, {Motor::triggers}},
    };
    for (const Case& c : cases) {
        // Strength is the inner loop: one motor goes through 25, 50 and 100 % before the next
        // starts, so a device with both flags set gets 4 x 3 = 12 runs.
        std::vector<RumbleRun> expected;
        for (const Motor motor : c.in_order) {
            for (const int percent : {25, 50, 100}) {
                expected.push_back({motor, percent});
            }
        }
        EXPECT_EQ(rumble_check(c.motors), expected) << c.in_order.size();
    }
    // With no motors at all the general text wins, even when the triggers were asked for. The
    // narrower texts need the other kind of motor to be there.
    EXPECT_EQ(missing_motor({false, false}, Motor::low), no_motors_text);
    EXPECT_EQ(missing_motor({false, false}, Motor::triggers), no_motors_text);
    EXPECT_EQ(missing_motor({true, false}, Motor::triggers), no_trigger_motors_text);
    EXPECT_EQ(missing_motor({false, true}, Motor::both), only_trigger_motors_text);
    EXPECT_EQ(missing_motor({true, true}, Motor::triggers), std::nullopt);
}

TEST(Rumble, StrengthsWordsAndKeys) {
    struct Case {
        RumbleRun run;
        std::uint16_t first;
        std::uint16_t second;
        const char* words;
    };
    // The share of 65535 is cut, not rounded: 25 % is 16383.75 and gives 16383, 50 % is 32767.5
    // and gives 32767.
    for (const Case& c : {Case{{Motor::low, 25}, 16383, 0, "low-frequency motor at 25 %"},
                          Case{{Motor::high, 50}, 0, 32767, "high-frequency motor at 50 %"},
                          Case{{Motor::both, 100}, 65535, 65535, "both motors at 100 %"},
                          Case{{Motor::triggers, 25}, 16383, 16383, "trigger motors at 25 %"}}) {
        EXPECT_EQ(motor_pair(c.run).first, c.first) << c.words;
        EXPECT_EQ(motor_pair(c.run).second, c.second) << c.words;
        EXPECT_EQ(rumble_words(c.run), c.words);
    }
    EXPECT_EQ(rumble_key(KeyString::character('1'))->motor, Motor::low);
    EXPECT_EQ(rumble_key(KeyString::character('4'))->motor, Motor::triggers);
    // Two levels of optional: '0' is an accepted key that carries no motor, while '5' and F1 give
    // no result at all.
    EXPECT_EQ(rumble_key(KeyString::character('0'))->motor, std::nullopt);
    EXPECT_EQ(rumble_key(KeyString::character('5')), std::nullopt);
    EXPECT_EQ(rumble_key(keys::f1), std::nullopt);
}

TEST(Rumble, ASequenceHandsEachRunOnceWhenItFallsDue) {
    RumbleSequence sequence;
    EXPECT_EQ(sequence.due(0), std::nullopt);
    EXPECT_EQ(sequence.line(0), "");
    EXPECT_EQ(sequence.next_change_us(0), -1);
    // Three runs a second apart fall due at 1'000, 1'001'000 and 2'001'000, and the last ends at
    // 3'001'000.
    sequence.start(rumble_runs(Motor::high), 1'000);
    EXPECT_EQ(sequence.due(999), std::nullopt);
    EXPECT_EQ(sequence.due(1'000), (RumbleRun{Motor::high, 25}));
    EXPECT_EQ(sequence.due(1'000), std::nullopt);
    EXPECT_EQ(sequence.line(500'000), "high-frequency motor at 25 %");
    EXPECT_EQ(sequence.next_change_us(500'000), 1'001'000);
    // Asked late, the later runs still come, one at each ask.
    EXPECT_EQ(sequence.due(2'500'000), (RumbleRun{Motor::high, 50}));
    EXPECT_EQ(sequence.due(2'500'000), (RumbleRun{Motor::high, 100}));
    EXPECT_EQ(sequence.due(9'000'000), std::nullopt);
    // The line follows the clock, not the runs handed out: 2'500'000 lies in the third second. The
    // end instant itself is already outside, so 3'001'000 shows nothing.
    EXPECT_EQ(sequence.line(2'500'000), "high-frequency motor at 100 %");
    EXPECT_EQ(sequence.line(3'001'000), "");
    EXPECT_EQ(sequence.next_change_us(3'001'000), -1);
    // A told text fills the line for one second but hands out no run.
    sequence.tell(no_motors_text, 5'000'000);
    EXPECT_EQ(sequence.due(5'000'000), std::nullopt);
    EXPECT_EQ(sequence.line(5'999'999), no_motors_text);
    EXPECT_EQ(sequence.line(6'000'000), "");
    EXPECT_EQ(sequence.next_change_us(5'000'000), 6'000'000);
}

}  // namespace
}  // namespace axisprobe
