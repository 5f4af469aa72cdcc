// The live hosts' device rules: the intake, the emulated game port, the idle stages, the
// latch feed and the tone queue.
#include "machine/live_devices.h"

#include <algorithm>
#include <cmath>

#include "machine/clock_tick.h"
#include "machine/device_model.h"

namespace axisprobe {

LiveDevices::LiveDevices(LiveHost& host, std::int64_t day_start_us, LiveTiming timing)
    : host_(host),
      day_start_us_(day_start_us),
      timing_(timing),
      latches_{ButtonLatch(day_start_us), ButtonLatch(day_start_us)},
      idle_(timing.deep_idle_polls, timing.deep_idle_wait_us),
      spin_us_(timing.most_spin_us) {}

bool LiveDevices::take_key(KeyString key) {
    if (keys_.size() == TypeAhead::capacity) {
        return false;
    }
    if (watcher_ != nullptr) {
        watcher_->key_taken(intake_day_us_, key);
    }
    keys_.push(key);
    return true;
}

void LiveDevices::watch(DeviceWatcher* watcher) {
    watcher_ = watcher;
    if (watcher_ != nullptr) {
        const std::int64_t now = day_time_us(host_.now_us());
        for (std::size_t b = 0; b < stick_.buttons.size(); ++b) {
            watcher_->button_set(now, static_cast<int>(b), stick_.buttons[b]);
        }
    }
}

void LiveDevices::service(std::int64_t max_age_us, bool fresh_stick) {
    const std::int64_t now = host_.now_us();
    // Every key and button change of one intake gets its time: the latch needs the order
    // and the times of the changes, not only the state at the program's calls.
    intake_day_us_ = day_time_us(now);
    const bool ask = !asked_once_ || now - last_ask_us_ >= max_age_us;
    if (ask) {
        last_ask_us_ = now;
        asked_once_ = true;
    }
    host_.pump_events(*this, ask);
    const StickReading reading = host_.read_stick(fresh_stick);
    for (std::size_t b = 0; b < latches_.size(); ++b) {
        if (reading.buttons[b] != stick_.buttons[b]) {
            latches_[b].set(intake_day_us_, reading.buttons[b]);
            if (watcher_ != nullptr) {
                watcher_->button_set(intake_day_us_, static_cast<int>(b), reading.buttons[b]);
            }
        }
    }
    stick_ = reading;
    if (watcher_ != nullptr) {
        watcher_->time_passed(intake_day_us_);
    }
}

void LiveDevices::idle_wait() {
    const std::int64_t wait_us = idle_.wait_after_empty_poll_us();
    if (wait_us > 0) {
        // Only a loop that waits for a key or for the clock gets here; a monitor pass calls
        // other devices between its polls and is never slowed.
        host_.rest_until(host_.now_us() + wait_us);
        service(idle_pump_interval_us);
    }
}

KeyString LiveDevices::poll_key() {
    service(idle_.idle() ? idle_pump_interval_us : pump_interval_us);
    if (keys_.empty()) {
        idle_wait();
    }
    const KeyString key = keys_.pop();
    if (!key.empty()) {
        idle_.reset();
    }
    return key;
}

std::int16_t LiveDevices::read_axis(int axis) {
    const std::int64_t start = host_.now_us();
    idle_.reset();
    service(pump_interval_us, true);
    const bool known = axis == 0 || axis == 1;
    const std::optional<std::int16_t> count =
        known ? stick_.counts[static_cast<std::size_t>(axis)] : std::nullopt;
    if (watcher_ != nullptr) {
        watcher_->axis_answered(day_time_us(start), axis, count);
    }
    if (!count) {
        port_wait(start + port_window_us);
        return known ? counts_[static_cast<std::size_t>(axis)] : 0;
    }
    counts_[static_cast<std::size_t>(axis)] = *count;
    port_wait(start + port_time_us(*count));
    return *count;
}

void LiveDevices::port_wait(std::int64_t deadline_us) {
    // A sleep wakes a little late: sleep until a stretch before the deadline and spin the
    // rest. The stretch follows the sleeps' lateness up and down by one step, so about
    // half the sleeps wake within it; the others return a microsecond or so late, which a
    // sample rate averaged over twenty passes hardly feels.
    const std::int64_t sleep_end = deadline_us - spin_us_;
    if (host_.now_us() < sleep_end) {
        host_.sleep_until(sleep_end);
        const std::int64_t late_us = host_.now_us() - sleep_end;
        spin_us_ = std::clamp(late_us > spin_us_ ? spin_us_ + 1 : spin_us_ - 1,
                              timing_.least_spin_us, timing_.most_spin_us);
    }
    while (host_.now_us() < deadline_us) {
    }
}

std::int16_t LiveDevices::button_down(Button button) {
    idle_.reset();
    service(pump_interval_us);
    return stick_.buttons[static_cast<std::size_t>(button)] ? 1 : 0;
}

std::int16_t LiveDevices::button_latched(Button button) {
    idle_.reset();
    service(pump_interval_us);
    return latches_[static_cast<std::size_t>(button)].take(day_time_us(host_.now_us())) ? 1 : 0;
}

float LiveDevices::seconds_since_midnight() {
    // A clock read does not break a run of key polls, and a loop that only watches the
    // clock (the help viewer's one-second pause) idles the same way.
    service(pump_interval_us);
    idle_wait();
    return clock_reading(host_.time_of_day_us());
}

void LiveDevices::sound(int frequency_hz, std::int64_t duration_us) {
    idle_.reset();
    service(pump_interval_us);
    // A tone asked for while another sounds follows it without a gap: it is queued for
    // the moment the sounding one ends, and the call returns then.
    const std::int64_t now = host_.now_us();
    const std::int64_t start = std::max(now, sounding_until_us_);
    sounding_until_us_ = start + std::max<std::int64_t>(duration_us, 0);
    host_.start_sound(frequency_hz, start, sounding_until_us_ - start);
    if (start > now) {
        host_.sleep_until(start);
    }
}

void LiveDevices::tone(int frequency_hz, float duration_ticks) {
    sound(frequency_hz, tone_length_us(duration_ticks));
}

void LiveDevices::beep() { sound(beep_hz, beep_us); }

}  // namespace axisprobe
