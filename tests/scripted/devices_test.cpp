// The scripted devices: call costs on the virtual clock, the axes, the button latch at
// clock ticks, the time of day, the speaker's waits, the type-ahead buffer and the input
// listener.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/clock_tick.h"
#include "scenario/reader.h"
#include "scripted/headless_display.h"
#include "scripted/scripted_devices.h"

namespace axisprobe::scripted {
namespace {

using namespace axisprobe::scenario;

Scenario scenario(const std::string& text) {
    auto parsed = scenario::parse_scenario(text, "t.scn");
    if (const auto* e = std::get_if<scenario::ScenarioError>(&parsed)) {
        ADD_FAILURE() << e->message;
        return {};
    }
    return std::get<Scenario>(parsed);
}

// Polls the keyboard (10 us a call) until virtual time reaches t_us.
void run_until(ScriptedDevices& d, std::int64_t t_us) {
    while (d.now_us() < t_us) {
        d.poll_key();
    }
}

TEST(ScriptedDevices, EachCallCostsItsTime) {
    ScriptedDevices d(scenario("at 0 axis x 128\nat 0 axis y 0\n"));
    std::int64_t before = d.now_us();
    const auto step = [&] {
        const std::int64_t s = d.now_us() - before;
        before = d.now_us();
        return s;
    };
    d.poll_key();
    EXPECT_EQ(step(), 10);
    d.button_down(Button::a);
    EXPECT_EQ(step(), 5);
    d.button_latched(Button::b);
    EXPECT_EQ(step(), 5);
    d.seconds_since_midnight();
    EXPECT_EQ(step(), 1);
    // The port model: the axis timer runs 500 us + 2 us a count.
    EXPECT_EQ(d.read_axis(0), 128);
    EXPECT_EQ(step(), 500 + 256);
    EXPECT_EQ(d.read_axis(1), 0);
    EXPECT_EQ(step(), 500);

    ScriptedDevices custom(
        scenario("cost read_axis 0\ncost poll_key 3\ncost button_down 4\n"
                 "cost button_latched 6\ncost seconds_since_midnight 7\n"
                 "at 0 axis x 255\n"));
    custom.read_axis(0);
    custom.read_axis(1);
    EXPECT_EQ(custom.now_us(), 0);
    custom.poll_key();
    custom.button_down(Button::a);
    custom.button_latched(Button::a);
    custom.seconds_since_midnight();
    EXPECT_EQ(custom.now_us(), 3 + 4 + 6 + 7);
}

TEST(ScriptedDevices, AxesAnswerSilenceAndSequences) {
    ScriptedDevices d(
        scenario("at 0.01 axis x 77\n"
                 "at 0.02 axis x silent\n"
                 "at 0.03 axis x 5\n"
                 "at 0.01 axis y seq 100 130 100\n"));
    // Before any scenario line the axes do not answer: count 0, the whole window.
    EXPECT_EQ(d.read_axis(0), 0);
    EXPECT_EQ(d.now_us(), 1200);
    EXPECT_EQ(d.read_axis(1), 0);
    EXPECT_EQ(d.now_us(), 2400);

    run_until(d, 10'000);
    EXPECT_EQ(d.read_axis(1), 100);
    EXPECT_EQ(d.read_axis(1), 130);
    EXPECT_EQ(d.read_axis(1), 100);
    EXPECT_EQ(d.read_axis(1), 100);  // the last holds
    EXPECT_EQ(d.read_axis(0), 77);

    run_until(d, 20'000);
    const std::int64_t t = d.now_us();
    EXPECT_EQ(d.read_axis(0), 77);  // silent: the previous count, at the window's cost
    EXPECT_EQ(d.now_us() - t, 1200);

    run_until(d, 30'000);
    EXPECT_EQ(d.read_axis(0), 5);
}

TEST(ScriptedDevices, EventsTakeEffectAtTheFirstCallAtOrAfterTheirTime) {
    ScriptedDevices d(scenario("at 0.000015 key 'a'\n"));
    EXPECT_TRUE(d.poll_key().empty());                   // at 0
    EXPECT_TRUE(d.poll_key().empty());                   // at 10
    EXPECT_EQ(d.poll_key(), KeyString::character('a'));  // at 20
    EXPECT_TRUE(d.poll_key().empty());
}

TEST(ScriptedDevices, TypeAheadHoldsFifteenKeysInOrder) {
    // 17 keys at once: the last two find the buffer full and are dropped.
    ScriptedDevices d(scenario("at 0 text \"abcdefghijklmnopq\"\nat 0.001 key F1 Esc\n"));
    std::string got;
    for (int i = 0; i < 10; ++i) {
        got += d.poll_key()[0];
    }
    EXPECT_EQ(got, "abcdefghij");
    run_until(d, 1000);  // polls on and empties the buffer before the F1 and Esc arrive
    EXPECT_EQ(d.poll_key(), keys::f1);
    EXPECT_EQ(d.poll_key(), keys::esc);
    EXPECT_TRUE(d.poll_key().empty());

    ScriptedDevices full(scenario("at 0 text \"abcdefghijklmno\"\nat 0.00001 key F1\n"));
    full.button_down(Button::a);  // 5 us: the buffer is still full when F1 arrives
    full.button_down(Button::a);
    std::string kept;
    for (KeyString k = full.poll_key(); !k.empty(); k = full.poll_key()) {
        EXPECT_FALSE(k.is_extended());
        kept += k[0];
    }
    EXPECT_EQ(kept, "abcdefghijklmno");
}

TEST(ScriptedDevices, TheEndIsThrownAfterTheEventsOfItsTime) {
    ScriptedDevices d(scenario("end 0.00003\nat 0.00003 snap last\n"));
    std::vector<std::string> snaps;
    d.on_snap([&](const std::string& name) { snaps.push_back(name); });
    d.poll_key();
    d.poll_key();
    d.poll_key();
    EXPECT_THROW(d.poll_key(), ScenarioEnd);
    EXPECT_EQ(snaps, std::vector<std::string>{"last"});
    EXPECT_EQ(d.events_log(), "0.000030 end\n");
}

// Tick instants fall at k * 54,925.4 us after midnight: 0, 54925.4, 109850.9, ...
TEST(ScriptedDevices, LatchSeesAPressOnlyWhenItSpansATick) {
    ScriptedDevices d(
        scenario("clock 00:00:00.00\n"
                 "at 0.001 button a down\n"
                 "at 0.050 button a down\n"  // already down: no change
                 "at 0.060 button a up\n"    // held through 0.0549
                 "at 0.070 button b down\n"
                 "at 0.100 button b up\n"));    // released before 0.1099
    EXPECT_EQ(d.button_latched(Button::a), 0);  // the tick at midnight saw it up
    run_until(d, 20'000);
    EXPECT_EQ(d.button_down(Button::a), 1);
    EXPECT_EQ(d.button_latched(Button::a), 0);  // held, but no tick since
    run_until(d, 120'000);
    EXPECT_EQ(d.button_down(Button::a), 0);
    EXPECT_EQ(d.button_latched(Button::a), 1);  // the release did not lose the tick
    EXPECT_EQ(d.button_latched(Button::a), 0);  // the query cleared it
    EXPECT_EQ(d.button_latched(Button::b), 0);  // a press between two ticks is missed
}

TEST(ScriptedDevices, LatchWhileHeldReportsEachTickOnce) {
    ScriptedDevices d(scenario("clock 00:00:00.00\nat 0.010 button b down\n"));
    run_until(d, 60'000);  // past the tick at 0.0549
    EXPECT_EQ(d.button_latched(Button::b), 1);
    EXPECT_EQ(d.button_latched(Button::b), 0);  // same tick interval
    run_until(d, 100'000);
    EXPECT_EQ(d.button_latched(Button::b), 0);
    run_until(d, 110'000);  // past 0.10985
    EXPECT_EQ(d.button_latched(Button::b), 1);
}

TEST(ScriptedDevices, ClockTruncatesToHundredthsAndWrapsAtMidnight) {
    ScriptedDevices d(scenario("clock 23:59:59.98\ncost seconds_since_midnight 4999\n"));
    // Calls at 0, 4999, 9998, ... us: truncated, never rounded up.
    const float expected[] = {86399.98F, 86399.98F, 86399.98F, 86399.99F,
                              86399.99F, 0.0F,      0.0F,      0.01F};
    for (const float e : expected) {
        EXPECT_EQ(d.seconds_since_midnight(), e) << d.now_us();
    }

    // The tick at midnight latches a button held across it.
    ScriptedDevices latch(
        scenario("clock 23:59:59.99\nat 0 button a down\nat 0.005 button a up\n"
                 "at 0.009 button b down\nat 0.011 button b up\n"));
    run_until(latch, 20'000);
    EXPECT_EQ(latch.button_latched(Button::a), 0);
    EXPECT_EQ(latch.button_latched(Button::b), 1);
}

TEST(ScriptedDevices, TonesAndBeepsWaitForTheSoundingTone) {
    ScriptedDevices d(scenario(""));
    d.poll_key();
    d.tone(350, 1.0F);  // starts at 10 us and returns at once
    EXPECT_EQ(d.now_us(), 10);
    d.tone(100, 0.5F);  // waits out the first: one tick is 54,925 us
    EXPECT_EQ(d.now_us(), 10 + 54'925);
    d.beep();  // waits out half a tick
    EXPECT_EQ(d.now_us(), 10 + 54'925 + 27'463);
    d.beep();  // 250 ms
    EXPECT_EQ(d.now_us(), 10 + 54'925 + 27'463 + 250'000);
    d.poll_key();
    d.fault_seen(FaultKind::arithmetic);
    d.fault_seen(FaultKind::display);
    EXPECT_EQ(d.events_log(),
              "0.000010 tone 350 1\n"
              "0.054935 tone 100 0.5\n"
              "0.082398 beep\n"
              "0.332398 beep\n"
              "0.332408 fault arithmetic\n"
              "0.332408 fault display\n");
    // No tone sounding: no wait.
    run_until(d, 700'000);
    const std::int64_t t = d.now_us();
    d.beep();
    EXPECT_EQ(d.now_us(), t);
}

TEST(ScriptedDevices, TheWatchIsAskedEveryStepOfVirtualTimeAndCanStopTheRun) {
    ScriptedDevices d(scenario("end 10\nat 0.25 axis x 5\n"));
    std::vector<std::int64_t> asked;
    d.on_watch(100'000, [&] {
        asked.push_back(d.now_us());
        return d.now_us() < 500'000;
    });
    try {
        run_until(d, 1'000'000);
        FAIL() << "not stopped";
    } catch (const RunStopped&) {
    }
    // At the first call at or after each step; an event between them moves nothing.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{100'000, 200'000, 300'000, 400'000, 500'000}));
    EXPECT_EQ(d.read_axis(0), 5);  // the devices stand where the run stopped
}

TEST(ScriptedDevices, ALogSinkTakesEveryLineAndMemoryKeepsNone) {
    ScriptedDevices d(scenario("end 1\n"));
    d.log("first");
    std::string taken;
    d.on_log([&](std::string_view line) { taken += line; });
    run_until(d, 20);
    d.beep();
    d.fault_seen(FaultKind::display);
    EXPECT_EQ(taken, "0.000020 beep\n0.000020 fault display\n");
    EXPECT_EQ(d.events_log(), "0.000000 first\n");
}

// What a watcher is told, as one line each: "t axis count" or "t button state".
struct Told final : DeviceWatcher {
    std::vector<std::string> lines;
    void axis_answered(std::int64_t t_us, int axis, std::optional<std::int16_t> count) override {
        lines.push_back(std::to_string(t_us) + " " + "xy"[axis] + " " +
                        (count ? std::to_string(*count) : "silent"));
    }
    void button_set(std::int64_t t_us, int button, bool down) override {
        lines.push_back(std::to_string(t_us) + " " + "ab"[button] + " " + (down ? "down" : "up"));
    }
};

TEST(ScriptedDevices, TheWatcherIsToldEveryReadAndEveryChangeAtItsTime) {
    ScriptedDevices d(
        scenario("at 0.003 axis x 10\nat 0.003 axis y seq 20 21\n"
                 "at 0.0031 button a down\nat 0.0032 button a down\n"
                 "at 0.0033 button b up\nat 0.0034 button a up\n"
                 "at 0.006 axis y silent\n"));
    d.read_axis(0);  // before the watcher: not told
    Told told;
    d.on_input(&told);
    d.read_axis(1);       // at 1200
    run_until(d, 3'000);  // no read: nothing told
    d.read_axis(0);       // at 3000
    d.read_axis(1);       // at 3520, after the presses' events
    d.read_axis(1);       // at 4060
    d.read_axis(2);       // no such axis: not told
    run_until(d, 6'000);
    d.read_axis(1);  // at 6002
    d.on_input(nullptr);
    d.read_axis(0);
    // Each read at the time it was made; the presses at the scenario's times, though the
    // devices took them at 3520; a state a button already had is no change.
    EXPECT_EQ(told.lines,
              (std::vector<std::string>{"1200 y silent", "3000 x 10", "3100 a down", "3400 a up",
                                        "3520 y 20", "4060 y 21", "6002 y silent"}));
}

TEST(ScriptedDevices, TickCountCarriesOverMidnight) {
    // One day holds 1,573,043 tick instants (the one at midnight included).
    EXPECT_EQ(tick_instants_before(0), 0);
    EXPECT_EQ(tick_instants_before(1), 1);
    EXPECT_EQ(tick_instants_before(54'925), 1);
    EXPECT_EQ(tick_instants_before(54'926), 2);
    EXPECT_EQ(tick_instants_before(day_us), 1'573'043);
    EXPECT_EQ(tick_instants_before(day_us + 1), 1'573'044);
    EXPECT_EQ(tick_instants_before(32'768'000'000),
              tick_instants_before(32'768'000'001) - 1);  // an exact instant
}

// A grid refusal refuses that grid alone: its columns and rows both, in any mode.
TEST(HeadlessDisplay, AGridRefusalMatchesColumnsAndRowsBoth) {
    HeadlessDisplay display(scenario("display refuse grid 40x50\n").refusals);
    const struct {
        int columns;
        int rows;
        bool shown;
    } cases[] = {
        {40, 50, false}, {40, 25, true}, {80, 50, true}, {80, 25, true}, {50, 40, true},
    };
    for (const auto& c : cases) {
        for (const Mode mode : {Mode::text, Mode::vga16}) {
            EXPECT_EQ(display.can_show_grid(mode, c.columns, c.rows), c.shown)
                << c.columns << "x" << c.rows;
        }
    }
    EXPECT_TRUE(display.can_show_mode(Mode::text));
    EXPECT_TRUE(display.can_show_mode(Mode::vga16));

    HeadlessDisplay no_vga(scenario("display refuse mode vga16\n").refusals);
    EXPECT_FALSE(no_vga.can_show_mode(Mode::vga16));
    EXPECT_TRUE(no_vga.can_show_mode(Mode::text));
    EXPECT_TRUE(no_vga.can_show_grid(Mode::text, 40, 50));
}

}  // namespace
}  // namespace axisprobe::scripted
