// ScriptedDevices: the scenario's events applied at the first call at or after their time.
#include "scripted/scripted_devices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "machine/clock_tick.h"
#include "scenario/writer.h"

namespace axisprobe::scripted {

using scenario::AxisEvent;
using scenario::ButtonEvent;
using scenario::ControlsEvent;
using scenario::DeviceEvent;
using scenario::Event;
using scenario::KeysEvent;
using scenario::Scenario;
using scenario::SnapEvent;

// Only events_ refers back to the scenario; the costs and times are copied. Each Axis::counts
// later points into the same vector, so the events must not be changed while the devices follow
// them.
ScriptedDevices::ScriptedDevices(const Scenario& scenario)
    : costs_(scenario.costs),
      clock_start_us_(scenario.clock_start_us),
      end_us_(scenario.end_us),
      events_(scenario.events),
      latches_{ButtonLatch(clock_start_us_), ButtonLatch(clock_start_us_)} {
    // next_stop_us_ is 0, so the first call applies the events of time 0.
}

// owned_events_ is declared before events_, so it is filled first and the reference then binds to
// the member. Swapping the two declarations would bind it to a vector not yet built.
ScriptedDevices::ScriptedDevices(Scenario&& scenario)
    : costs_(scenario.costs),
      clock_start_us_(scenario.clock_start_us),
      end_us_(scenario.end_us),
      owned_events_(std::move(scenario.events)),
      events_(owned_events_),
      latches_{ButtonLatch(clock_start_us_), ButtonLatch(clock_start_us_)} {}

void ScriptedDevices::on_watch(std::int64_t every_us, std::function<bool()> watch) {
    watch_ = std::move(watch);
    // An interval below 1 would put the next watch at or before the current time, and every call
    // would then take the slow path.
    watch_every_us_ = std::max<std::int64_t>(every_us, 1);
    next_watch_us_ = now_us_ + watch_every_us_;
    // The stop is only brought forward, so a watch set before the first call leaves it at 0 and
    // the events of time 0 are still applied.
    next_stop_us_ = std::min(next_stop_us_, next_watch_us_);
}

// Runs events, then the end, then the watch, and leaves next_stop_us_ at the earliest of the three
// that is still ahead.
void ScriptedDevices::apply_due_events() {
    // One call's cost can pass several events. If a read moves the clock from 0 to 1,200 us,
    // events at 100 and 900 are both applied by the next call, in list order, which is why the
    // list must be sorted.
    while (next_event_ < events_.size() && events_[next_event_].time_us <= now_us_) {
        apply(events_[next_event_]);
        ++next_event_;
    }
    // Checked after the events, so one timed exactly at the end still takes effect before the run
    // stops.
    if (now_us_ >= end_us_) {
        log("end");
        throw ScenarioEnd{};
    }
    next_stop_us_ = end_us_;
    if (next_event_ < events_.size()) {
        next_stop_us_ = std::min(next_stop_us_, events_[next_event_].time_us);
    }
    if (watch_) {
        if (now_us_ >= next_watch_us_) {
            // Counted from now rather than from the missed time, so a long step brings one
            // question and not a burst. With an interval of 1,000, a watch due at 5,000 but
            // reached at 5,600 is next due at 6,600.
            next_watch_us_ = now_us_ + watch_every_us_;
            if (!watch_()) {
                throw RunStopped{};
            }
        }
        next_stop_us_ = std::min(next_stop_us_, next_watch_us_);
    }
}

void ScriptedDevices::apply(const Event& event) {
    if (const auto* keys = std::get_if<KeysEvent>(&event.what)) {
        for (const KeyString key : keys->keys) {
            keys_.push(key);
        }
    } else if (const auto* axis_event = std::get_if<AxisEvent>(&event.what)) {
        Axis& axis = axes_[static_cast<std::size_t>(axis_event->axis)];
        if (axis_event->silent) {
            // Only the answer is switched off; the last count stays and read_axis goes on
            // returning it.
            axis.answering = false;
        } else {
            axis.answering = true;
            // Points into the event itself, and read_axis indexes it without a check, so an axis
            // event that is not silent needs at least one count.
            axis.counts = &axis_event->counts;
            axis.next = 0;
        }
    } else if (const auto* button_event = std::get_if<ButtonEvent>(&event.what)) {
        const auto b = static_cast<std::size_t>(button_event->button);
        // Every read told before this one came earlier than the event, or it would have
        // taken effect then; so its own time keeps the watcher's times going forward.
        if (input_ != nullptr && buttons_down_[b] != button_event->down) {
            input_->button_set(event.time_us, button_event->button, button_event->down);
        }
        buttons_down_[b] = button_event->down;
        // The latch gets the time of the call that found the event, the same clock that
        // button_latched passes to take, so its times do not run backwards.
        latches_[b].set(absolute_us(), button_event->down);
    } else if (const auto* snap = std::get_if<SnapEvent>(&event.what)) {
        if (snap_) {
            snap_(snap->name);
        }
    } else if (const auto* device = std::get_if<DeviceEvent>(&event.what)) {
        // The device stream beside the pair: only told, at the event's own time.
        if (input_ != nullptr) {
            input_->device_taken(event.time_us, device->device.get());
        }
    } else if (const auto* controls = std::get_if<ControlsEvent>(&event.what)) {
        if (input_ != nullptr) {
            for (ControlChange change : controls->changes) {
                // The change is a copy because the event is const; the time it carried is replaced
                // by the event's own.
                change.day_us = event.time_us;
                input_->control_changed(change);
            }
        }
    }
}

std::int16_t ScriptedDevices::read_axis(int axis_number) {
    reach_stops();
    if (axis_number != 0 && axis_number != 1) {
        // Any other axis costs as much as one that does not answer, and the watcher is not told of
        // the read.
        now_us_ += costs_.read_axis_port ? port_window_us : costs_.read_axis_us;
        return 0;
    }
    Axis& axis = axes_[static_cast<std::size_t>(axis_number)];
    if (axis.answering) {
        // Each read takes one count and stays on the last: 10, 20, 30 is read as 10, 20, 30, 30.
        axis.count = (*axis.counts)[axis.next];
        if (axis.next + 1 < axis.counts->size()) {
            ++axis.next;
        }
    }
    // Told before the cost is added, so the watcher sees the time at which the read began.
    if (input_ != nullptr) {
        input_->axis_answered(
            now_us_, axis_number,
            axis.answering ? std::optional<std::int16_t>(axis.count) : std::nullopt);
    }
    if (costs_.read_axis_port) {
        // In the sampler model the cost depends on the count just read: a count of 100 takes 500 +
        // 2 x 100 = 700 us.
        now_us_ += axis.answering ? port_time_us(axis.count) : port_window_us;
    } else {
        now_us_ += costs_.read_axis_us;
    }
    return axis.count;
}

std::int16_t ScriptedDevices::button_down(Button button) {
    reach_stops();
    // The state is taken before the cost is added, so an event that falls within this call is
    // first seen by the next one.
    const bool down = buttons_down_[static_cast<std::size_t>(button)];
    now_us_ += costs_.button_down_us;
    return down ? 1 : 0;
}

std::int16_t ScriptedDevices::button_latched(Button button) {
    reach_stops();
    const bool seen = latches_[static_cast<std::size_t>(button)].take(absolute_us());
    now_us_ += costs_.button_latched_us;
    return seen ? 1 : 0;
}

float ScriptedDevices::seconds_since_midnight() {
    reach_stops();
    const float reading = clock_reading(absolute_us());
    now_us_ += costs_.seconds_since_midnight_us;
    return reading;
}

// The wait moves virtual time: the events and the end that fall in it take effect
// before the new tone starts.
void ScriptedDevices::wait_for_speaker() {
    reach_stops();
    // If the end falls within the wait, the second check throws and the new sound is neither
    // logged nor started.
    if (sounding_until_us_ > now_us_) {
        now_us_ = sounding_until_us_;
        reach_stops();
    }
}

namespace {

// The shortest text that reads back as the same float ("1", "0.5", "18.2"); the floating
// std::to_chars is missing from some standard libraries (Emscripten's).
std::string shortest_text(float value) {
    char text[32];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // Nine significant digits identify any float, so the loop stops there even for a NaN,
        // which never compares equal. For 18.2 it tries "2e+01" and "18" before "18.2" reads back.
        if (digits >= 9 || std::strtof(text, nullptr) == value) {
            return text;
        }
    }
}

}  // namespace

void ScriptedDevices::tone(int frequency_hz, float duration_ticks) {
    wait_for_speaker();
    log("tone " + std::to_string(frequency_hz) + " " + shortest_text(duration_ticks));
    // The call returns without waiting for the sound to finish; only the next tone or beep waits
    // for this time.
    sounding_until_us_ = now_us_ + tone_length_us(duration_ticks);
}

void ScriptedDevices::beep() {
    wait_for_speaker();
    log("beep");
    sounding_until_us_ = now_us_ + beep_us;
}

void ScriptedDevices::fault_seen(FaultKind kind) {
    log(kind == FaultKind::display ? "fault display" : "fault arithmetic");
}

void ScriptedDevices::log(std::string_view event) {
    std::string& out = log_sink_ ? sink_line_ : log_;
    if (log_sink_) {
        out.clear();  // the buffer is kept for its capacity
    }
    out += scenario::time_text(now_us_);
    out += ' ';
    out += event;
    out += '\n';
    if (log_sink_) {
        log_sink_(sink_line_);
    }
}

}  // namespace axisprobe::scripted
