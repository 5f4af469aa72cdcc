// ScriptedDevices: keyboard, joystick, clock and speaker following a scenario on a
// virtual clock that advances only by the fixed cost of each device call.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/button_latch.h"
#include "machine/device_model.h"
#include "machine/devices.h"
#include "machine/scenario_time.h"
#include "machine/type_ahead.h"
#include "scripted/script.h"

namespace axisprobe::scripted {

// Thrown out of a device call when the scenario's end time is reached. It derives from
// neither Fault nor ProgramEnd, so the program cannot catch it and it reaches the runner.
struct ScenarioEnd {};

class ScriptedDevices final : public Devices {
public:

    explicit ScriptedDevices(const Scenario& scenario);

    KeyString poll_key() override {
        reach_stops();
        const KeyString key = keys_.pop();
        now_us_ += costs_.poll_key_us;
        return key;
    }
    std::int16_t read_axis(int axis) override;
    std::int16_t button_down(Button button) override;
    std::int16_t button_latched(Button button) override;
    float seconds_since_midnight() override;
    void tone(int frequency_hz, float duration_ticks) override;
    void beep() override;
    void fault_seen(FaultKind kind) override;

    // Virtual time since the program started.
    std::int64_t now_us() const { return now_us_; }
    // Appends one events.log line stamped with the current virtual time.
    void log(std::string_view event);
    const std::string& events_log() const { return log_; }
    // Called when a snap event takes effect, with the snapshot's name.
    void on_snap(std::function<void(const std::string&)> handler) { snap_ = std::move(handler); }

private:
    struct Axis {
        bool answering = false;
        std::int16_t count = 0;
        std::vector<std::int16_t> counts;  // what the next reads return; the last holds
        std::size_t next = 0;
    };

    // The single comparison on every call; the rest only when an event or the end is due.
    void reach_stops() {
        if (now_us_ >= next_stop_us_) {
            apply_due_events();
        }
    }
    void apply_due_events();
    void apply(const Event& event);
    void wait_for_speaker();
    // The time of day of the virtual clock, in microseconds since the start's midnight.
    std::int64_t absolute_us() const { return clock_start_us_ + now_us_; }

    Costs costs_;
    std::int64_t clock_start_us_;
    std::int64_t end_us_;
    std::vector<Event> events_;
    std::size_t next_event_ = 0;

    std::int64_t now_us_ = 0;
    std::int64_t next_stop_us_ = 0;

    TypeAhead keys_;

    std::array<Axis, 2> axes_{};
    std::array<bool, 2> buttons_down_{};
    std::array<ButtonLatch, 2> latches_;  // fed with every change at its time of day
    std::int64_t sounding_until_us_ = 0;

    std::string log_;
    std::function<void(const std::string&)> snap_;
};

}  // namespace axisprobe::scripted
