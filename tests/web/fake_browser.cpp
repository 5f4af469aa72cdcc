// The fake browser behind browser.h, for the page's devices built natively.
#include "fake_browser.h"

#include <algorithm>

namespace axisprobe::web {

namespace testing {

namespace {
FakeBrowser the_browser;
}  // namespace

FakeBrowser& fake_browser() { return the_browser; }
void reset_fake_browser() { the_browser = FakeBrowser{}; }

}  // namespace testing

namespace browser {

using testing::fake_browser;

std::int64_t steady_us() {
    ++fake_browser().readings;
    const std::int64_t now = fake_browser().real_us;
    fake_browser().real_us += fake_browser().reading_cost_us;
    return now;
}

std::int64_t local_time_of_day_us() { return fake_browser().time_of_day_us; }

void sleep_ms(int ms) {
    fake_browser().sleeps_ms.push_back(ms);
    fake_browser().real_us += std::max(ms, 0) * 1000;
}

std::string page_query() { return ""; }

void listen_for_keys(bool (*on_key)(const KeyEvent& event, void* context), void* context) {
    fake_browser().on_key = on_key;
    fake_browser().key_context = context;
}

void stop_listening_for_keys() {
    fake_browser().on_key = nullptr;
    fake_browser().key_context = nullptr;
}

int take_pads(std::span<PadShape> shapes) {
    const std::size_t n = std::min(shapes.size(), fake_browser().pads.size());
    std::copy_n(fake_browser().pads.begin(), n, shapes.begin());
    return static_cast<int>(n);
}

PadReading read_pad(int /*index*/, const PadChoice& /*choice*/) { return fake_browser().reading; }

void put_picture(const std::uint8_t* /*rgba*/, int /*width*/, int /*height*/, int /*x*/,
                 int /*y*/, int /*region_width*/, int /*region_height*/) {}

void square_wave(int frequency_hz, double delay_s, double seconds) {
    const double now_s = static_cast<double>(fake_browser().real_us) / 1e6;
    fake_browser().waves.push_back({frequency_hz, now_s + std::max(delay_s, 0.0), seconds});
}

void show_pad_hint(bool show) { fake_browser().hint_shown = show; }

void show_end() {}

}  // namespace browser

}  // namespace axisprobe::web
