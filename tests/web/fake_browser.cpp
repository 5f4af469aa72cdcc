// The fake browser behind browser.h, for the page's devices built natively.
#include "fake_browser.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace axisprobe::web {

namespace testing {

namespace {
// The single state behind all the calls below: tests set its fields and read its logs, while the
// devices reach it through the browser functions.
FakeBrowser the_browser;
}  // namespace

FakeBrowser& fake_browser() { return the_browser; }
// Assigns over the same object, so references from fake_browser() stay good, but the key listener
// and during_sleep are dropped with the rest.
void reset_fake_browser() { the_browser = FakeBrowser{}; }

}  // namespace testing

namespace browser {

using testing::fake_browser;

std::int64_t steady_us() {
    ++fake_browser().readings;
    const std::int64_t now = fake_browser().real_us;
    // Added after the value is taken: by default the first reading gives 1,000,000 and the next
    // 1,000,001, so time passes even without a sleep.
    fake_browser().real_us += fake_browser().reading_cost_us;
    return now;
}

std::int64_t local_time_of_day_us() { return fake_browser().time_of_day_us; }

void sleep_ms(int ms) {
    fake_browser().sleeps_ms.push_back(ms);
    // The log keeps a negative ms as asked, but the clock never goes back. It moves before
    // during_sleep runs, so that turn sees the sleep's end.
    fake_browser().real_us += std::max(ms, 0) * 1000;
    if (fake_browser().during_sleep) {
        fake_browser().during_sleep();
    }
}

void rest_ms(int ms) {
    fake_browser().rests_ms.push_back(ms);
    fake_browser().real_us += std::max(ms, 0) * 1000;
    if (fake_browser().during_sleep) {
        fake_browser().during_sleep();
    }
}

void end_rest() { ++fake_browser().rests_ended; }

std::string page_query() { return fake_browser().query; }

int choice_generation() { return fake_browser().choice_generation; }

// Hands over the whole count and zeroes it, so no tap is reported twice.
int take_taps() { return std::exchange(fake_browser().taps, 0); }

void listen_for_keys(bool (*on_key)(const KeyEvent& event, void* context), void* context) {
    fake_browser().on_key = on_key;
    fake_browser().key_context = context;
}

void stop_listening_for_keys() {
    fake_browser().on_key = nullptr;
    fake_browser().key_context = nullptr;
}

PadList take_pads() {
    ++fake_browser().pads_taken;
    PadList list;
    // The fake's generation: the slots' shapes written out.
    std::string shapes;
    for (const std::optional<PadDescription>& pad : fake_browser().pads) {
        // A plain "Pad" with 2 axes and 2 buttons gives "Pad/2/2|", an empty slot "|", so a pad
        // that changes slots changes the generation; presses do not.
        shapes += pad ? pad->id + "/" + std::to_string(pad->axes) + "/" +
                            std::to_string(pad->buttons) + (pad->standard ? "s|" : "|")
                      : "|";
    }
    // The mask keeps 31 bits, so the int is never negative.
    list.generation = static_cast<int>(std::hash<std::string>{}(shapes)&0x7fffffff);
    list.slots = static_cast<int>(std::min<std::size_t>(fake_browser().pads.size(), most_pads));
    list.pressed = fake_browser().pressed;
    return list;
}

std::vector<std::optional<PadDescription>> describe_pads(const PadList& taken) {
    auto pads = fake_browser().pads;
    // Fits the copy to the slots taken, even if the test has changed the list since.
    pads.resize(static_cast<std::size_t>(taken.slots));
    return pads;
}

PadReading read_pad(int index, const std::array<AxisSource, 2>& axes,
                    const std::array<int, 2>& buttons) {
    fake_browser().reads.push_back({index, axes, buttons});
    return fake_browser().reading;
}

void show_feed(const PadFeed& feed, std::span<const std::string> notes) {
    fake_browser().feeds.push_back({feed, {notes.begin(), notes.end()}});
}

void put_picture(const std::uint8_t* /*rgba*/, int /*width*/, int /*height*/, int /*x*/, int /*y*/,
                 int /*region_width*/, int /*region_height*/) {}

void square_wave(int frequency_hz, double delay_s, double seconds) {
    // Read straight from the field, so a tone neither counts as a clock reading nor moves the
    // clock.
    const double now_s = static_cast<double>(fake_browser().real_us) / 1e6;
    fake_browser().waves.push_back({frequency_hz, now_s + std::max(delay_s, 0.0), seconds});
}

void show_pad_hint(bool show) { fake_browser().hint_shown = show; }

void show_end() {}

}  // namespace browser

}  // namespace axisprobe::web
