// The page's devices: the keyboard from the page's key events, joystick A from the
// Gamepad API through the emulated game port, the clock, the button latch and the speaker
// through Web Audio. Waits move the paced clock on; the page sleeps when it runs a frame
// ahead, and every sleep or yield lets the browser run (key events, frames, audio).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machine/button_latch.h"
#include "machine/devices.h"
#include "machine/idle_polls.h"
#include "machine/type_ahead.h"
#include "web/key_map.h"
#include "web/pad_rules.h"
#include "web/paced_clock.h"

namespace axisprobe::web {

class WebDisplay;

class WebDevices final : public Devices {
public:
    // Listens to the page's key presses from now until destroyed. The display, when given,
    // is told before every turn the browser gets.
    WebDevices(PadChoice choice, WebDisplay* display);
    ~WebDevices() override;
    WebDevices(const WebDevices&) = delete;
    WebDevices& operator=(const WebDevices&) = delete;

    KeyString poll_key() override;
    std::int16_t read_axis(int axis) override;
    std::int16_t button_down(Button button) override;
    std::int16_t button_latched(Button button) override;
    float seconds_since_midnight() override;
    void tone(int frequency_hz, float duration_ticks) override;
    void beep() override;

    // A key press from the page: into the type-ahead when it is a program key. True when
    // the browser's own action for it must not happen.
    bool key_down(const KeyEvent& event);

    // The gamepad list is read again when it was last read this long ago in real time: a
    // run of passes between two turns of the browser takes less, and the browser's
    // reading of a pad cannot change within it.
    static constexpr std::int64_t pad_interval_us = 250;

private:
    // The paced clock's reading at the real time the call began (or its last sleep ended).
    std::int64_t now_us() const { return clock_.now_us(real_us_); }
    std::int64_t day_time_us(std::int64_t now) const { return start_day_us_ + now; }
    // At the start of every call: reads the browser's clock once, sleeps or yields if due,
    // and reads the pads when due.
    void service();
    void read_pads();
    // The clock reads deadline_us, paced.
    void wait_until(std::int64_t deadline_us);
    // Sleeps when the clock has run a frame ahead, or yields when the page has run its
    // budget without; the display asks for its frame first.
    void pace();
    void idle_wait();
    void sound(int frequency_hz, std::int64_t duration_us);

    WebDisplay* display_;
    std::int64_t real_us_;
    PacedClock clock_;
    std::int64_t start_day_us_;
    TypeAhead keys_;
    PadChoice choice_;
    std::optional<int> pad_;
    bool hint_shown_ = false;
    std::array<double, 2> axes_{};
    std::array<std::int16_t, 2> counts_{0, 0};
    std::array<bool, 2> buttons_{false, false};
    std::array<ButtonLatch, 2> latches_;
    std::int64_t last_pad_read_us_ = 0;  // real time
    std::int64_t sounding_until_us_ = 0;
    IdlePolls idle_;  // as on the desktop, so a key wait sleeps
};

}  // namespace axisprobe::web
