// Rumble: strengths, words and the order of the runs.
#include "machine/rumble.h"

#include <algorithm>

namespace axisprobe {

std::uint16_t motor_strength(int percent) {
    return static_cast<std::uint16_t>(65535 * std::clamp(percent, 0, 100) / 100);
}

MotorPair motor_pair(const RumbleRun& run) {
    const std::uint16_t strength = motor_strength(run.percent);
    switch (run.motor) {
        case Motor::low:
            return {strength, 0};
        case Motor::high:
            return {0, strength};
        case Motor::both:
        case Motor::triggers:
            break;
    }
    return {strength, strength};
}

std::string rumble_words(const RumbleRun& run) {
    static constexpr std::string_view names[] = {"low-frequency motor", "high-frequency motor",
                                                 "both motors", "trigger motors"};
    return std::string(names[static_cast<int>(run.motor)]) + " at " +
           std::to_string(run.percent) + " %";
}

std::vector<RumbleRun> rumble_runs(Motor motor) {
    std::vector<RumbleRun> runs;
    for (const int percent : rumble_strengths) {
        runs.push_back({motor, percent});
    }
    return runs;
}

std::vector<RumbleRun> rumble_check(const Motors& motors) {
    std::vector<RumbleRun> runs;
    for (const Motor motor : {Motor::low, Motor::high, Motor::both, Motor::triggers}) {
        if (!missing_motor(motors, motor)) {
            const std::vector<RumbleRun> more = rumble_runs(motor);
            runs.insert(runs.end(), more.begin(), more.end());
        }
    }
    return runs;
}

std::optional<RumbleKey> rumble_key(KeyString key) {
    if (key.size() != 1) {
        return std::nullopt;
    }
    switch (key[0]) {
        case '0':
            return RumbleKey{};
        case '1':
            return RumbleKey{Motor::low};
        case '2':
            return RumbleKey{Motor::high};
        case '3':
            return RumbleKey{Motor::both};
        case '4':
            return RumbleKey{Motor::triggers};
        default:
            return std::nullopt;
    }
}

std::optional<std::string_view> missing_motor(const Motors& motors, Motor motor) {
    if (!motors.rumble && !motors.triggers) {
        return no_motors_text;
    }
    if (motor == Motor::triggers && !motors.triggers) {
        return no_trigger_motors_text;
    }
    if (motor != Motor::triggers && !motors.rumble) {
        return only_trigger_motors_text;
    }
    return std::nullopt;
}

}  // namespace axisprobe
