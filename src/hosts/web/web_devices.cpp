// The page's devices: key intake, the gamepad reading, the paced sleeps and the tones.
#include "web/web_devices.h"

#include <cmath>
#include <utility>

#include "web/browser.h"

namespace axisprobe::web {

namespace {

bool on_key_down(const KeyEvent& event, void* devices) {
    return static_cast<WebDevices*>(devices)->key_down(event);
}

}  // namespace

// The day-time line starts at the page's start, from the browser's clock; the clock-tick
// instants are counted on it, so a change of the wall clock moves none.
WebDevices::WebDevices(PadChoice choice, std::function<void()> before_turn)
    : LiveHost(),
      LiveDevices(static_cast<LiveHost&>(*this), browser::local_time_of_day_us(), timing),
      before_turn_(std::move(before_turn)),
      real_us_(browser::steady_us()),
      clock_(real_us_),
      choice_(choice) {
    browser::listen_for_keys(&on_key_down, this);
    read_pads();
}

WebDevices::~WebDevices() { browser::stop_listening_for_keys(); }

bool WebDevices::key_down(const KeyEvent& event) {
    const std::optional<KeyString> key = key_for_event(event);
    if (!key) {
        return false;
    }
    take_key(*key);
    return !browser_keeps(*key);
}

std::int64_t WebDevices::now_us() {
    real_us_ = browser::steady_us();
    return clock_.now_us(real_us_);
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
}

void WebDevices::pace() {
    const int sleep_ms = clock_.sleep_due_ms();
    if (sleep_ms == 0 && !clock_.yield_due(real_us_)) {
        return;
    }
    if (before_turn_) {
        before_turn_();
    }
    const std::int64_t before = real_us_;
    browser::sleep_ms(sleep_ms);
    real_us_ = browser::steady_us();
    clock_.slept(before, real_us_);
}

void WebDevices::pump_events(LiveDevices& /*devices*/, bool /*ask_system*/) {
    // The page's events come in the browser's turns (its key events call key_down), which
    // the paced clock times: there is no event queue to ask.
    real_us_ = browser::steady_us();
    pace();
}

StickReading WebDevices::read_stick(bool /*fresh*/) {
    if (real_us_ - last_pad_read_us_ >= pad_interval_us) {
        read_pads();
    }
    StickReading reading;
    for (std::size_t a = 0; a < axes_.size(); ++a) {
        // No pad, or one without this axis: the timer never runs out.
        if (!std::isnan(axes_[a])) {
            reading.counts[a] = count_of(axes_[a]);
        }
    }
    reading.buttons = buttons_;
    return reading;
}

void WebDevices::sleep_until(std::int64_t deadline_us) {
    clock_.wait_until(real_us_ = browser::steady_us(), deadline_us);
    pace();
}

void WebDevices::start_sound(int frequency_hz, std::int64_t start_us, std::int64_t duration_us) {
    // The clock may be ahead of real time: the tone starts when real time reaches start_us.
    const std::int64_t now = now_us();
    browser::square_wave(frequency_hz,
                         static_cast<double>(start_us - now + clock_.lead_us()) / 1e6,
                         static_cast<double>(duration_us) / 1e6);
}

}  // namespace axisprobe::web
