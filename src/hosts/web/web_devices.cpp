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
WebDevices::WebDevices(std::function<void()> before_turn, std::function<bool()> any_key_screen)
    : LiveHost(),
      LiveDevices(static_cast<LiveHost&>(*this), browser::local_time_of_day_us(), timing),
      before_turn_(std::move(before_turn)),
      any_key_screen_(std::move(any_key_screen)),
      real_us_(browser::steady_us()),
      clock_(real_us_),
      query_(parse_pad_query(browser::page_query())),
      choice_generation_(browser::choice_generation()) {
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
    browser::end_rest();
    return kept_from_browser(*key);
}

// The browser's clock is read at every ask: the page's passes then take the time the
// recorder's timestamps say, and a recording replays to the same points. (Read once a
// device call, the time a call spent before it asked went uncounted, and a replay's
// passes drifted off the page's by up to a port read in a second.)
std::int64_t WebDevices::now_us() {
    real_us_ = browser::steady_us();
    return clock_.now_us(real_us_);
}

void WebDevices::read_pads() {
    last_pad_read_us_ = real_us_;
    const browser::PadList list = browser::take_pads();
    bool changed = false;
    bool chosen_anew = false;
    if (const int generation = browser::choice_generation(); generation != choice_generation_) {
        choice_generation_ = generation;
        query_ = parse_pad_query(browser::page_query());
        changed = chosen_anew = true;
    }
    if (list.generation != pads_generation_) {
        pads_generation_ = list.generation;
        pads_ = browser::describe_pads(list);
        changed = true;
    }
    if (changed) {
        feed_again(chosen_anew);
    }
    take_pad_keys(list);
    if (feed_.pad) {
        const PadDescription& pad = *pads_[static_cast<std::size_t>(*feed_.pad)];
        const std::array<AxisSource, 2> axes = {axis_source(pad, feed_.wiring.axes[0]),
                                                axis_source(pad, feed_.wiring.axes[1])};
        const browser::PadReading reading =
            browser::read_pad(*feed_.pad, axes, feed_.wiring.buttons);
        axes_ = reading.axes;
        buttons_ = reading.buttons;
    } else {
        axes_ = {NAN, NAN};
        buttons_ = {false, false};
    }
}

void WebDevices::feed_again(bool chosen_anew) {
    std::vector<std::optional<live::DeviceInfo>> infos;
    infos.reserve(pads_.size());
    for (const std::optional<PadDescription>& pad : pads_) {
        infos.push_back(pad ? std::optional(device_info(*pad)) : std::nullopt);
    }
    // The pad in use stays only while the choice does.
    PadFeed feed = feed_for(query_.choice, chosen_anew ? std::nullopt : feed_.pad, infos);
    if (feed_shown_ && feed == feed_) {
        return;
    }
    feed_ = std::move(feed);
    feed_shown_ = true;
    std::vector<std::string> notes = query_.refusals;
    notes.insert(notes.end(), feed_.notes.begin(), feed_.notes.end());
    browser::show_feed(feed_, notes);
    if (hint_shown_ != !feed_.pad) {
        hint_shown_ = !feed_.pad;
        browser::show_pad_hint(hint_shown_);
    }
}

void WebDevices::take_pad_keys(const browser::PadList& list) {
    const bool any_key = any_key_screen_ && any_key_screen_();
    std::array<std::uint32_t, browser::most_pads> newly{};
    for (std::size_t i = 0; i < newly.size(); ++i) {
        const std::uint32_t now = static_cast<int>(i) < list.slots ? list.pressed[i] : 0;
        newly[i] = now & ~pressed_[i];
        pressed_[i] = now;
    }
    const bool standard = feed_.pad && pads_[static_cast<std::size_t>(*feed_.pad)]->standard;
    for (const KeyString key : keys_for_presses(
             std::span<const std::uint32_t>(newly.data(), static_cast<std::size_t>(list.slots)),
             feed_, standard, any_key)) {
        take_key(key);
    }
    // A tap where the screen asks for more than a key is no key.
    if (browser::take_taps() > 0 && any_key) {
        take_key(keys::enter);
    }
}

void WebDevices::pace() {
    const int sleep_ms = clock_.sleep_due_ms();
    if (sleep_ms == 0 && !clock_.yield_due(real_us_)) {
        return;
    }
    const std::int64_t before = real_us_;
    give_turn(browser::sleep_ms, sleep_ms);
    clock_.slept(before, real_us_);
}

void WebDevices::give_turn(void (*wait)(int ms), int ms) {
    if (before_turn_) {
        before_turn_();
    }
    wait(ms);
    real_us_ = browser::steady_us();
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

void WebDevices::rest_until(std::int64_t deadline_us) {
    const std::int64_t wait_us = deadline_us - now_us();
    if (wait_us <= PacedClock::max_lead_us) {
        sleep_until(deadline_us);
        return;
    }
    // The clock goes on with real time through the rest, whose end may come early; the
    // lead it had stays to be slept off.
    give_turn(browser::rest_ms, static_cast<int>((wait_us + 999) / 1000));
    clock_.rested(real_us_);
}

void WebDevices::start_sound(int frequency_hz, std::int64_t start_us, std::int64_t duration_us) {
    // The clock may be ahead of real time: the tone starts when real time reaches start_us.
    const std::int64_t now = now_us();
    browser::square_wave(frequency_hz, static_cast<double>(start_us - now + clock_.lead_us()) / 1e6,
                         static_cast<double>(duration_us) / 1e6);
}

}  // namespace axisprobe::web
