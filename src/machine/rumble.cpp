// Rumble: strengths, words and the order of the runs.
#include "machine/rumble.h"

#include <algorithm>
#include <utility>

namespace axisprobe {

// Builds lists of timed motor runs and hands them out against a clock the caller passes in.
// rumble_key turns a key into a motor, missing_motor tells whether the device lacks it, and
// rumble_runs and rumble_check make the lists that RumbleSequence::start takes. After start or
// tell the sequence is polled: due moves handed_ on, and line reads handed_, so it names only a
// run already handed. Percentages are clamped to 0 to 100 and scaled rounding down, so 50 gives
// 32767.
std::uint16_t motor_strength(int percent) {
    return static_cast<std::uint16_t>(65535 * std::clamp(percent, 0, 100) / 100);
}

MotorPair motor_pair(const RumbleRun& run) {
    const std::uint16_t strength = motor_strength(run.percent);
    switch (run.motor) {
        case Motor::low: return {strength, 0};
        case Motor::high: return {0, strength};
        case Motor::both:
        case Motor::triggers: break;
    }
    return {strength, strength};
}

std::string rumble_words(const RumbleRun& run) {
    // Indexed by the value of Motor, so the order here must follow the enumerators.
    static constexpr std::string_view names[] = {"low-frequency motor", "high-frequency motor",
                                                 "both motors", "trigger motors"};
    return std::string(names[static_cast<int>(run.motor)]) + " at " + std::to_string(run.percent) +
           " %";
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
        // No text from missing_motor means the device has the motor. With rumble motors alone,
        // three motors at three strengths give nine runs.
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
        // A key with no motor in it means stop, which differs from the nullopt of an unknown key.
        case '0': return RumbleKey{};
        case '1': return RumbleKey{Motor::low};
        case '2': return RumbleKey{Motor::high};
        case '3': return RumbleKey{Motor::both};
        case '4': return RumbleKey{Motor::triggers};
        default: return std::nullopt;
    }
}

std::optional<std::string_view> missing_motor(const Motors& motors, Motor motor) {
    // Must come first: a device with neither kind would otherwise be said to have only trigger
    // motors.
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

void RumbleSequence::start(std::vector<RumbleRun> runs, std::int64_t now_us) {
    *this = RumbleSequence{};
    runs_ = std::move(runs);
    start_us_ = now_us;
}

void RumbleSequence::tell(std::string_view line, std::int64_t now_us) {
    *this = RumbleSequence{};
    told_ = std::string(line);
    start_us_ = now_us;
}

// Hands at most one run a call; run k falls due k seconds after the start.
std::optional<RumbleRun> RumbleSequence::due(std::int64_t now_us) {
    if (handed_ >= runs_.size()) {
        return std::nullopt;
    }
    // A host that asked late skips none: each run is handed, the late one shorter.
    const std::int64_t due_us = start_us_ + static_cast<std::int64_t>(handed_) * rumble_run_us;
    if (now_us < due_us) {
        return std::nullopt;
    }
    return runs_[handed_++];
}

std::string RumbleSequence::line(std::int64_t now_us) const {
    const std::int64_t since = now_us - start_us_;
    if (!told_.empty()) {
        return since < rumble_run_us ? told_ : std::string();
    }
    if (since < 0 || handed_ == 0) {
        return {};
    }
    // The clock may enter a run before due hands it. At 1.2 s with one run handed, min(1, 0) keeps
    // the first run's words.
    const std::size_t at = std::min(static_cast<std::size_t>(since / rumble_run_us), handed_ - 1);
    return since < static_cast<std::int64_t>(runs_.size()) * rumble_run_us ? rumble_words(runs_[at])
                                                                           : std::string();
}

// The end of the current second: 1.2 s into three runs gives start plus 2 s. A told line counts as
// one step, an idle sequence as none.
std::int64_t RumbleSequence::next_change_us(std::int64_t now_us) const {
    const std::int64_t steps = told_.empty() ? static_cast<std::int64_t>(runs_.size()) : 1;
    const std::int64_t end_us = start_us_ + steps * rumble_run_us;
    if (steps == 0 || now_us >= end_us) {
        return -1;
    }
    const std::int64_t since = std::max<std::int64_t>(0, now_us - start_us_);
    return start_us_ + (since / rumble_run_us + 1) * rumble_run_us;
}

}  // namespace axisprobe
