// Rumble: the device's motors as a tester runs them: which motor, at what strength, for how
// long, the words that say so, and the scripted check's order of steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key_string.h"

namespace axisprobe {

enum class Motor : std::uint8_t { low, high, both, triggers };

// What a device has, as its host says.
struct Motors {
    bool rumble = false;    // the low- and high-frequency motors
    bool triggers = false;  // the triggers' motors
};

// One run of a motor: each strength runs a second.
struct RumbleRun {
    Motor motor = Motor::low;
    int percent = 0;
    bool operator==(const RumbleRun&) const = default;
};

inline constexpr std::int64_t rumble_run_us = 1'000'000;
inline constexpr int rumble_strengths[] = {25, 50, 100};
inline constexpr std::string_view no_motors_text = "this device has no motors";
inline constexpr std::string_view no_trigger_motors_text = "this device has no trigger motors";
inline constexpr std::string_view only_trigger_motors_text = "this device has only trigger motors";

// The host's strength for a percentage: 0 to 65535.
std::uint16_t motor_strength(int percent);
// The strengths of the low- and high-frequency motors (or the left and right triggers')
// for a run.
struct MotorPair {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
};
MotorPair motor_pair(const RumbleRun& run);

// "low-frequency motor at 50 %", "both motors at 100 %", "trigger motors at 25 %".
std::string rumble_words(const RumbleRun& run);

// One motor at each strength in turn.
std::vector<RumbleRun> rumble_runs(Motor motor);
// The scripted check: each motor the device has, at each strength in turn.
std::vector<RumbleRun> rumble_check(const Motors& motors);

// The devices window's keys: 1 low, 2 high, 3 both, 4 the triggers (each runs that motor
// at each strength in turn), 0 stops; nothing for another key.
struct RumbleKey {
    std::optional<Motor> motor;  // none: stop
};
std::optional<RumbleKey> rumble_key(KeyString key);
// Where that motor is missing, the line that says so; else nothing.
std::optional<std::string_view> missing_motor(const Motors& motors, Motor motor);

// Runs one after the other, a second each, on the host's steady clock; the host asks at
// every chance and starts the run it is handed, the motors then stop by themselves.
class RumbleSequence {
public:
    void start(std::vector<RumbleRun> runs, std::int64_t now_us);
    // A line instead of runs (a motor the device lacks), shown as long as a run would be.
    void tell(std::string_view line, std::int64_t now_us);
    void stop() { *this = RumbleSequence{}; }
    // The run that falls due by now and was not handed yet, or nothing.
    std::optional<RumbleRun> due(std::int64_t now_us);
    // What runs now in words, or what was told; empty once it is over.
    std::string line(std::int64_t now_us) const;
    // When the line changes next (or never: -1), so a window is drawn again then.
    std::int64_t next_change_us(std::int64_t now_us) const;

private:
    std::vector<RumbleRun> runs_;
    std::string told_;
    std::int64_t start_us_ = 0;
    std::size_t handed_ = 0;
};

}  // namespace axisprobe
