// The screen work of the help viewer and the calibration: one help page redrawn, and one
// whole calibration run with every wait ended at once by a key.
#include <benchmark/benchmark.h>

#include "calibration/calibration.h"
#include "help/help_pager.h"
#include "help/help_topics.h"
#include "machine/screen.h"
#include "scripted/headless_display.h"

namespace {

using namespace axisprobe;

// Answers every poll with Enter, so each of the calibration's waits ends on its first
// pass; the stick stands at the centre and the speaker costs nothing.
class InstantDevices final : public Devices {
public:
    KeyString poll_key() override { return keys::enter; }
    std::int16_t read_axis(int /*axis*/) override { return 128; }
    std::int16_t button_down(Button /*b*/) override { return 0; }
    std::int16_t button_latched(Button /*b*/) override { return 0; }
    float seconds_since_midnight() override { return 0.0F; }
    void tone(int /*hz*/, float /*ticks*/) override {}
    void beep() override {}
};

struct MonitorScreen {
    MonitorScreen() {
        screen.set_mode(Mode::vga16);
        screen.set_width(std::nullopt, 60);
        screen.set_text_window(1, 60);
    }
    scripted::HeadlessDisplay display;
    Screen screen{display};
};

void BM_help_page_redraw(benchmark::State& state) {
    MonitorScreen rig;
    HelpLines lines;
    fill_help_lines(lines, help_topics[3]);
    rig.screen.set_text_window(40, 55);
    rig.screen.set_color(14);
    int top = 1;
    for (auto _ : state) {
        show_page(rig.screen, lines, top);
        top = top % 50 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_help_page_redraw);

void BM_calibration_screen_work(benchmark::State& state) {
    MonitorScreen rig;
    InstantDevices devices;
    NullSettings nulls;
    for (auto _ : state) {
        run_null_calibration(rig.screen, devices, nulls);
        benchmark::DoNotOptimize(nulls);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_calibration_screen_work);

}  // namespace

BENCHMARK_MAIN();
