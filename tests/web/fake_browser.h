// A browser for the page's devices built natively: a steady clock the test moves, sleeps
// that move it, a gamepad list, a key listener the test calls, and a log of the tones.
#pragma once

#include <cstdint>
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
    std::vector<PadShape> pads;
    browser::PadReading reading;  // what every pad reads
    std::vector<Wave> waves;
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
