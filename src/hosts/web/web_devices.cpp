// The page's devices: key intake, the gamepad reading, the emulated game port, the paced
// waits and the tones.
#include "web/web_devices.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "machine/clock_tick.h"
#include "machine/device_model.h"
#include "web/browser.h"
#include "web/web_display.h"

namespace axisprobe::web {

namespace {

EM_BOOL on_key_down(int /*event_type*/, const EmscriptenKeyboardEvent* event, void* devices) {
    const KeyEvent key{event->code, event->key, event->ctrlKey != 0, event->altKey != 0,
                       event->metaKey != 0};
    return static_cast<WebDevices*>(devices)->key_down(key) ? EM_TRUE : EM_FALSE;
}

// The day-time line starts at the page's start, from the browser's clock; the clock-tick
// instants are counted on it, so a change of the wall clock moves none.
std::int64_t start_of_day_line() { return browser::local_time_of_day_us(); }

}  // namespace

WebDevices::WebDevices(PadChoice choice, WebDisplay* display)
    : display_(display),
      real_us_(browser::steady_us()),
      clock_(real_us_),
      start_day_us_(start_of_day_line()),
      choice_(choice),
      latches_{ButtonLatch(start_day_us_), ButtonLatch(start_day_us_)} {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &on_key_down);
    read_pads();
}

WebDevices::~WebDevices() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

bool WebDevices::key_down(const KeyEvent& event) {
    const std::optional<KeyString> key = key_for_event(event);
    if (!key) {
        return false;
    }
    keys_.push(*key);
    return !browser_keeps(*key);
}

void WebDevices::read_pads() {
    last_pad_read_us_ = real_us_;
    std::array<PadShape, 16> shapes{};
    const int listed = browser::take_pads(shapes);
    pad_ = choose_pad(choice_, pad_,
                      std::span<const PadShape>(shapes.data(), static_cast<std::size_t>(listed)));
    if (hint_shown_ != !pad_) {
        hint_shown_ = !pad_;
        browser::show_pad_hint(hint_shown_);
    }
    if (pad_) {
        const browser::PadReading reading = browser::read_pad(*pad_, choice_);
        axes_ = reading.axes;
        buttons_ = reading.buttons;
    } else {
        axes_ = {NAN, NAN};
        buttons_ = {false, false};
    }
    const std::int64_t day_time = day_time_us(now_us());
    for (std::size_t b = 0; b < latches_.size(); ++b) {
        latches_[b].set(day_time, buttons_[b]);
    }
}

void WebDevices::pace() {
    const int sleep_ms = clock_.sleep_due_ms();
    if (sleep_ms == 0 && !clock_.yield_due(real_us_)) {
        return;
    }
    if (display_ != nullptr) {
        display_->before_yield();
    }
    const std::int64_t before = real_us_;
    emscripten_sleep(static_cast<unsigned>(sleep_ms));
    real_us_ = browser::steady_us();
    clock_.slept(before, real_us_);
}

void WebDevices::service() {
    real_us_ = browser::steady_us();
    pace();
    if (real_us_ - last_pad_read_us_ >= pad_interval_us) {
        read_pads();
    }
}

void WebDevices::wait_until(std::int64_t deadline_us) {
    clock_.wait_until(real_us_, deadline_us);
    pace();
}

void WebDevices::idle_wait() {
    const std::int64_t wait_us = idle_.wait_after_empty_poll_us();
    if (wait_us > 0) {
        wait_until(now_us() + wait_us);
    }
}

KeyString WebDevices::poll_key() {
    service();
    if (keys_.empty()) {
        idle_wait();
    }
    const KeyString key = keys_.pop();
    if (!key.empty()) {
        idle_.reset();
    }
    return key;
}

std::int16_t WebDevices::read_axis(int axis) {
    idle_.reset();
    service();
    const std::int64_t start = now_us();
    if (axis != 0 && axis != 1) {
        wait_until(start + port_window_us);
        return 0;
    }
    const auto a = static_cast<std::size_t>(axis);
    if (std::isnan(axes_[a])) {
        // No pad, or one without this axis: the timer never runs out.
        wait_until(start + port_window_us);
        return counts_[a];
    }
    counts_[a] = count_of(axes_[a]);
    wait_until(start + port_time_us(counts_[a]));
    return counts_[a];
}

std::int16_t WebDevices::button_down(Button button) {
    idle_.reset();
    service();
    return buttons_[static_cast<std::size_t>(button)] ? 1 : 0;
}

std::int16_t WebDevices::button_latched(Button button) {
    idle_.reset();
    service();
    return latches_[static_cast<std::size_t>(button)].take(day_time_us(now_us())) ? 1 : 0;
}

float WebDevices::seconds_since_midnight() {
    // A clock read does not break a run of key polls, and a loop that only watches the
    // clock (the help viewer's one-second pause) idles the same way.
    service();
    idle_wait();
    return clock_reading(day_time_us(now_us()));
}

void WebDevices::sound(int frequency_hz, std::int64_t duration_us) {
    idle_.reset();
    service();
    wait_until(sounding_until_us_);
    const std::int64_t start = now_us();
    sounding_until_us_ = start + std::max<std::int64_t>(duration_us, 0);
    // The clock may be ahead of real time: the tone starts when the clock says.
    browser::square_wave(frequency_hz, static_cast<double>(clock_.lead_us()) / 1e6,
                         static_cast<double>(sounding_until_us_ - start) / 1e6);
}

void WebDevices::tone(int frequency_hz, float duration_ticks) {
    sound(frequency_hz, std::llround(static_cast<double>(duration_ticks) * tick_seconds * 1e6));
}

void WebDevices::beep() { sound(beep_hz, beep_us); }

}  // namespace axisprobe::web
