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

}  // namespace axisprobe
