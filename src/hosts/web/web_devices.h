// The page's devices: the live device rules fed by the browser: the keyboard from the
// page's key events (and from taps and pad buttons where a key is all that is asked for),
// joystick A from the Gamepad API as the page's address chooses it, the paced clock and
// Web Audio. Waits move the paced clock on; the page sleeps when it runs a frame ahead,
// and every sleep or yield lets the browser run (key events, frames, audio).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "machine/live_devices.h"
#include "web/browser.h"
#include "web/key_map.h"
#include "web/pad_rules.h"
#include "web/paced_clock.h"

namespace axisprobe::web {

class WebDevices final : private LiveHost, public LiveDevices {
public:
    // Listens to the page's key presses from now until destroyed, and reads the address's
    // choice of pad. before_turn, when given, is called before every turn the browser gets
    // (the display asks for its frame); any_key_screen tells whether the screen shown only
    // waits for a key (the title and the exit screen), where a tap on the picture or any
    // pad's button is one.
    WebDevices(std::function<void()> before_turn, std::function<bool()> any_key_screen);
    ~WebDevices() override;
    WebDevices(const WebDevices&) = delete;
    WebDevices& operator=(const WebDevices&) = delete;

    // The paced clock's sleeps end on time, so the port's wait never spins. A wait for a
    // key that has gone on for about a second rests deep_rest_us at a time, which a key or
    // a tap ends at once: the page wakes some 25 times a second there, not 60, and pad
    // buttons are still looked at more often than a press lasts.
    static constexpr std::int64_t deep_rest_us = 40'000;
    static constexpr LiveTiming timing{0, 0, 1000, deep_rest_us};

    // A key press from the page: into the type-ahead when it is a program key. True when
    // the browser's own action for it must not happen.
    bool key_down(const KeyEvent& event);

    // The paced clock's latest reading on the live rules' day-time line. Read from a turn
    // of the browser while the program sleeps, it is where the program's clock stands, so
    // it is never ahead of an instant the program sees next.
    std::int64_t day_now_us() const { return day_time_us(clock_.now_us(real_us_)); }

    // The gamepad list is read again when it was last read this long ago in real time: a
    // run of passes between two turns of the browser takes less, and the browser's
    // reading of a pad cannot change within it.
    static constexpr std::int64_t pad_interval_us = 250;

private:
    std::int64_t now_us() override;
    void sleep_until(std::int64_t deadline_us) override;
    // The deep idle stage's waits are rests in real time; shorter ones are paced sleeps.
    void rest_until(std::int64_t deadline_us) override;
    void pump_events(LiveDevices& devices, bool ask_system) override;
    StickReading read_stick(bool fresh) override;
    void start_sound(int frequency_hz, std::int64_t start_us, std::int64_t duration_us) override;
    std::int64_t time_of_day_us() override { return day_time_us(now_us()); }

    void read_pads();
    // Which pad feeds the program, again, after the list or (chosen_anew) the address's
    // choice changed.
    void feed_again(bool chosen_anew);
    void take_pad_keys(const browser::PadList& list);
    // Sleeps when the clock has run a frame ahead, or yields when the page has run its
    // budget without.
    void pace();
    // The browser's turn: the display asked for its frame, then wait(ms) (a sleep or a
    // rest), then the browser's clock read again.
    void give_turn(void (*wait)(int ms), int ms);

    std::function<void()> before_turn_;
    std::function<bool()> any_key_screen_;
    std::int64_t real_us_;  // the browser's clock at the last reading
    PacedClock clock_;
    QueryChoice query_;
    int choice_generation_ = 0;
    std::optional<int> pads_generation_;
    std::vector<std::optional<PadDescription>> pads_;
    PadFeed feed_;
    bool feed_shown_ = false;
    bool hint_shown_ = false;
    std::array<std::uint32_t, browser::most_pads> pressed_{};
    std::array<double, 2> axes_{};
    std::array<bool, 2> buttons_{false, false};
    std::int64_t last_pad_read_us_ = 0;  // real time
};

}  // namespace axisprobe::web
