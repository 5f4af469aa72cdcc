// ScriptedDevices: keyboard, joystick, clock and speaker following a scenario on a
// virtual clock that advances only by the fixed cost of each device call.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/button_latch.h"
#include "machine/device_model.h"
#include "machine/devices.h"
#include "machine/type_ahead.h"
#include "scenario/scenario.h"

namespace axisprobe::scripted {

// Thrown out of a device call when the scenario's end time is reached. It derives from
// neither Fault nor ProgramEnd, so the program cannot catch it and it reaches the runner.
struct ScenarioEnd {};
// Thrown out of a device call when the watch (on_watch) says the run is to stop, and out
// of a snapshot's handler for the same reason; like ScenarioEnd it reaches the runner.
struct RunStopped {};

class ScriptedDevices final : public Devices {
public:
    // Follows the scenario's events where they are, without a copy: the scenario must
    // outlive the devices.
    explicit ScriptedDevices(const scenario::Scenario& scenario);
    // Takes the events with it.
    explicit ScriptedDevices(scenario::Scenario&& scenario);
    // A const temporary can be neither followed (it dies first) nor taken.
    explicit ScriptedDevices(const scenario::Scenario&& scenario) = delete;
    ScriptedDevices(const ScriptedDevices&) = delete;
    ScriptedDevices& operator=(const ScriptedDevices&) = delete;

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
    // Appends one events.log line stamped with the current virtual time, to events_log()
    // or, once on_log has given one, to the sink.
    void log(std::string_view event);
    const std::string& events_log() const { return log_; }
    // Each events.log line (with its newline) from now on goes to the sink, not into memory.
    void on_log(std::function<void(std::string_view line)> sink) { log_sink_ = std::move(sink); }
    // Called when a snap event takes effect, with the snapshot's name.
    void on_snap(std::function<void(const std::string&)> handler) { snap_ = std::move(handler); }
    // Asks the watch at the first call at or after every every_us of virtual time; when it
    // answers false, the call throws RunStopped. It rides on the stop that events and the
    // end already make, so a call costs nothing more.
    void on_watch(std::int64_t every_us, std::function<bool()> watch);
    // Tells the watcher (which must outlive the devices, or be replaced by nullptr) what
    // the devices see from now on, at its virtual time: every read of axis 0 or 1 and every
    // change of a fire button at the time the scenario gives it. Without one a read costs
    // a single test more.
    void on_input(DeviceWatcher* watcher) { input_ = watcher; }

private:
    struct Axis {
        bool answering = false;
        std::int16_t count = 0;
        const scenario::AxisCounts* counts = nullptr;  // the next reads' counts; the last holds
        std::size_t next = 0;
    };

    // The single comparison on every call; the rest only when an event or the end is due.
    void reach_stops() {
        if (now_us_ >= next_stop_us_) {
            apply_due_events();
        }
    }
    void apply_due_events();
    void apply(const scenario::Event& event);
    void wait_for_speaker();
    // The time of day of the virtual clock, in microseconds since the start's midnight.
    std::int64_t absolute_us() const { return clock_start_us_ + now_us_; }

    scenario::Costs costs_;
    std::int64_t clock_start_us_;
    std::int64_t end_us_;
    std::vector<scenario::Event> owned_events_;  // empty unless the scenario was handed over
    const std::vector<scenario::Event>& events_;
    std::size_t next_event_ = 0;

    std::int64_t now_us_ = 0;
    std::int64_t next_stop_us_ = 0;

    TypeAhead keys_;

    std::array<Axis, 2> axes_{};
    std::array<bool, 2> buttons_down_{};
    std::array<ButtonLatch, 2> latches_;  // fed with every change at its time of day
    std::int64_t sounding_until_us_ = 0;

    std::string log_;
    std::function<void(std::string_view)> log_sink_;
    std::string sink_line_;  // the line on its way to the sink
    std::function<void(const std::string&)> snap_;
    std::function<bool()> watch_;
    std::int64_t watch_every_us_ = 0;
    std::int64_t next_watch_us_ = 0;
    DeviceWatcher* input_ = nullptr;
};

}  // namespace axisprobe::scripted
