// A browser for the page's devices built natively: a steady clock the test moves, sleeps
// that move it (and may run a turn of the test's own), the address's query, a gamepad
// list, taps, a key listener the test calls, and logs of the tones and of the feeds the
// panel was shown.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "web/browser.h"
#include "web/key_map.h"
#include "web/pad_rules.h"

namespace axisprobe::web::testing {

struct FakeBrowser {
    struct Wave {
        int frequency_hz;
        double start_s;  // on the real clock: the call's time plus its delay
        double seconds;
    };

    std::int64_t real_us = 1'000'000;  // the steady clock
    std::int64_t reading_cost_us = 1;  // each reading of it moves it on
    int readings = 0;
    std::int64_t time_of_day_us = 0;
    std::vector<int> sleeps_ms;
    std::vector<int> rests_ms;  // rest_ms's, which end_rest does not shorten here
    int rests_ended = 0;        // end_rest's calls
    std::string query;
    int choice_generation = 0;
    // The list's slots; the generation follows any change of them, as the page's does.
    std::vector<std::optional<PadDescription>> pads;
    std::array<std::uint32_t, browser::most_pads> pressed{};
    int taps = 0;
    browser::PadReading reading;  // what every pad reads
    int pads_taken = 0;
    struct Read {
        int index;
        std::array<AxisSource, 2> axes;
        std::array<int, 2> buttons;
    };
    std::vector<Read> reads;
    struct Shown {
        PadFeed feed;
        std::vector<std::string> notes;
    };
    std::vector<Shown> feeds;
    std::vector<Wave> waves;
    // A turn of the page's own scripts while the program sleeps or rests, at its end.
    std::function<void()> during_sleep;
    bool (*on_key)(const KeyEvent&, void*) = nullptr;
    void* key_context = nullptr;
    bool hint_shown = false;

    // A key press on the page: whether the page stopped the browser's own action.
    bool press(const KeyEvent& event) { return on_key != nullptr && on_key(event, key_context); }
};

// The one browser, made afresh by reset().
FakeBrowser& fake_browser();
void reset_fake_browser();

}  // namespace axisprobe::web::testing
