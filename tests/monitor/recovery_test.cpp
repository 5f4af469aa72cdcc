// The recovery path in whole runs: each operation that is retried as a whole, and a single
// output call, made to fault once. Every row must give one beep, carry the step out again
// from its start, and leave the screen as a run without the fault leaves it.
//
// The faults are the Screen's own: at a chosen device call (or when the display takes the
// 80 x 60 grid) the test puts the screen into a state in which a call inside the step
// faults (text mode for the lines, a text window without the row the step writes next),
// and when the fault arrives it puts the mode, window and text colour back as they were at
// that moment. A step that went on from the faulting call instead of starting again would
// then draw in that earlier colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../support/snapshot_text.h"
#include "app/program.h"
#include "harness/run.h"
#include "machine/screen.h"
#include "scenario/reader.h"
#include "scripted/headless_display.h"
#include "scripted/scripted_devices.h"

namespace axisprobe::testing {
namespace {

using scripted::ScriptedDevices;

// The device call or display change at which the screen is broken.
enum class At : std::uint8_t { grid_80x60, key, read_x, read_y, latched_a };

struct Injection {
    At at;
    double from_s;  // the first such call at or after this virtual time
    std::function<void(Screen&)> break_screen;
};

void text_mode(Screen& screen) { screen.set_mode(Mode::text); }
std::function<void(Screen&)> window(int top, int bottom) {
    return [=](Screen& screen) { screen.set_text_window(top, bottom); };
}

// The screen's drawing state at the injection, put back when the fault arrives.
struct DrawingState {
    Mode mode;
    int rows;
    int window_top;
    int window_bottom;
    int colour;
};

// What a run shows: the screen after the first monitor pass at or after a time (so that
// cursor and colour are those a pass leaves), the snapshots of the scenario, the count of
// faults and beeps, and the device calls that came right after the recovery's beep.
struct Outcome {
    std::string screen;
    std::vector<std::uint8_t> pixels;
    std::vector<harness::Snapshot> snaps;
    std::string events;
    int faults = 0;
    int beeps = 0;
    int grid_80x60_asks = 0;
    std::vector<std::string> calls_after_recovery;
    std::string escaped;  // what a fault that escaped every step said
};

// The rate's value (row 35 from column 22, ten cells) is left out: the recovery path
// itself restarts the rate meter, so its next report differs from the clean run's.
bool in_rate_value(int row, int column) { return row == 35 && column >= 22 && column <= 31; }

void take_screen(const Screen& screen, Outcome& out) {
    std::string& t = out.screen;
    t = "window " + std::to_string(screen.window_top()) + "-" +
        std::to_string(screen.window_bottom()) + " cursor " + std::to_string(screen.cursor_row()) +
        "," + std::to_string(screen.cursor_column()) + " colour " +
        std::to_string(screen.text_colour()) + "\n";
    for (int r = 1; r <= screen.rows(); ++r) {
        std::string chars;
        std::string colours;
        for (int c = 1; c <= screen.columns(); ++c) {
            const Cell& cell = screen.cell(r, c);
            const bool shown = cell.printed && !in_rate_value(r, c);
            chars += shown ? static_cast<char>(cell.ch) : ' ';
            colours += shown ? "0123456789abcdef"[cell.colour & 0x0F] : '.';
        }
        t += std::to_string(r) + "|" + chars + "|" + colours + "\n";
    }
    out.pixels = screen.pixels();
    for (int y = 34 * 8; y < 35 * 8; ++y) {
        for (int x = 21 * 8; x < 31 * 8; ++x) {
            out.pixels[static_cast<std::size_t>(y * Screen::width_px + x)] = 0;
        }
    }
}

// Breaks the screen once, at the injection's call, and mends it at the fault that follows.
class Injector {
public:
    Injector(const Injection* injection, ScriptedDevices& clock, Outcome& out)
        : injection_(injection), clock_(clock), out_(out) {}

    void attach(Screen& screen) { screen_ = &screen; }

    void reached(At at) {
        if (injection_ == nullptr || saved_ || done_ || at != injection_->at ||
            static_cast<double>(clock_.now_us()) < injection_->from_s * 1e6) {
            return;
        }
        saved_ = DrawingState{screen_->mode(), screen_->rows(), screen_->window_top(),
                              screen_->window_bottom(), screen_->text_colour()};
        injection_->break_screen(*screen_);
    }

    void fault() {
        ++out_.faults;
        if (!saved_) {
            return;
        }
        const DrawingState s = *saved_;
        saved_.reset();
        done_ = true;
        if (screen_->mode() != s.mode) {
            screen_->set_mode(s.mode);
            screen_->set_width(std::nullopt, s.rows);
        }
        screen_->set_text_window(s.window_top, s.window_bottom);
        screen_->set_color(s.colour);
        recovering_ = true;
    }

    void call(const char* name) {
        if (recovering_ && out_.calls_after_recovery.size() < 4) {
            out_.calls_after_recovery.emplace_back(name);
        }
    }

private:
    const Injection* injection_;
    ScriptedDevices& clock_;
    Outcome& out_;
    Screen* screen_ = nullptr;
    std::optional<DrawingState> saved_;
    bool done_ = false;
    bool recovering_ = false;
};

// The scripted devices, with the injector told of every call.
class InjectingDevices final : public Devices {
public:
    InjectingDevices(ScriptedDevices& inner, Injector& injector, Outcome& out)
        : inner_(inner), injector_(injector), out_(out) {}

    KeyString poll_key() override {
        injector_.call("poll");
        const KeyString key = inner_.poll_key();
        if (!key.empty()) {
            injector_.reached(At::key);
        }
        return key;
    }
    std::int16_t read_axis(int axis) override {
        injector_.call(axis == 0 ? "axis 0" : "axis 1");
        const std::int16_t count = inner_.read_axis(axis);
        injector_.reached(axis == 0 ? At::read_x : At::read_y);
        return count;
    }
    std::int16_t button_down(Button b) override {
        injector_.call(b == Button::a ? "down a" : "down b");
        return inner_.button_down(b);
    }
    std::int16_t button_latched(Button b) override {
        injector_.call(b == Button::a ? "latched a" : "latched b");
        if (b == Button::a) {
            injector_.reached(At::latched_a);
        }
        return inner_.button_latched(b);
    }
    float seconds_since_midnight() override {
        injector_.call("clock");
        return inner_.seconds_since_midnight();
    }
    void tone(int hz, float ticks) override {
        injector_.call("tone");
        inner_.tone(hz, ticks);
    }
    void beep() override {
        ++out_.beeps;
        inner_.beep();
    }
    void fault_seen(FaultKind kind) override {
        injector_.fault();
        inner_.fault_seen(kind);
    }

private:
    ScriptedDevices& inner_;
    Injector& injector_;
    Outcome& out_;
};

// The headless display, which can refuse the 80 x 60 grid the first time it is asked.
class InjectingDisplay final : public Display {
public:
    InjectingDisplay(Display& inner, Injector& injector, Outcome& out, bool refuse_once)
        : inner_(inner), injector_(injector), out_(out), refuse_(refuse_once) {}

    bool can_show_mode(Mode mode) override { return inner_.can_show_mode(mode); }
    bool can_show_grid(Mode mode, int columns, int rows) override {
        if (mode == Mode::vga16 && columns == 80 && rows == 60) {
            ++out_.grid_80x60_asks;
            if (refuse_) {
                refuse_ = false;
                return false;
            }
        }
        return inner_.can_show_grid(mode, columns, rows);
    }
    void changed(const Screen& screen, ScreenChange what) override {
        inner_.changed(screen, what);
        if (what == ScreenChange::grid && screen.rows() == 60) {
            injector_.reached(At::grid_80x60);
        }
    }

private:
    Display& inner_;
    Injector& injector_;
    Outcome& out_;
    bool refuse_;
};

class ScreenAfterPass final : public PassWatch {
public:
    ScreenAfterPass(const Screen& screen, const ScriptedDevices& clock, double at_s, Outcome& out)
        : screen_(screen), clock_(clock), at_us_(at_s * 1e6), out_(out) {}
    void after_pass(const MonitorState&, const NullSettings&) override {
        if (!taken_ && static_cast<double>(clock_.now_us()) >= at_us_) {
            take_screen(screen_, out_);
            taken_ = true;
        }
    }

private:
    const Screen& screen_;
    const ScriptedDevices& clock_;
    double at_us_;
    Outcome& out_;
    bool taken_ = false;
};

Outcome run(const std::string& text, double compare_at_s, const Injection* injection,
            bool refuse_grid_once) {
    auto parsed = scenario::parse_scenario(text, "scenario");
    const auto* scenario = std::get_if<scenario::Scenario>(&parsed);
    if (scenario == nullptr) {
        ADD_FAILURE() << std::get<scenario::ScenarioError>(parsed).message;
        return {};
    }
    Outcome out;
    ScriptedDevices scripted(*scenario);
    Injector injector(injection, scripted, out);
    scripted::HeadlessDisplay headless(scenario->refusals, &scripted);
    InjectingDisplay display(headless, injector, out, refuse_grid_once);
    Screen screen(display);
    injector.attach(screen);
    InjectingDevices devices(scripted, injector, out);
    scripted.on_snap([&](const std::string& name) {
        harness::Snapshot snap;
        snap.name = name;
        snap.text = harness::snapshot_text(screen);
        out.snaps.push_back(std::move(snap));
    });
    ScreenAfterPass watch(screen, scripted, compare_at_s, out);
    try {
        run_program(screen, devices, &watch);
    } catch (const scripted::ScenarioEnd&) {
    } catch (const Fault& fault) {
        out.escaped = fault.what();
    }
    out.events = scripted.events_log();
    return out;
}

// The first line in which two screens differ, or nothing.
std::string first_difference(const std::string& want, const std::string& got) {
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < want.size() || b < got.size()) {
        const std::size_t ea = std::min(want.find('\n', a), want.size());
        const std::size_t eb = std::min(got.find('\n', b), got.size());
        if (want.compare(a, ea - a, got, b, eb - b) != 0) {
            return "without the fault: " + want.substr(a, ea - a) +
                   "\nafter the fault:   " + got.substr(b, eb - b);
        }
        a = ea + 1;
        b = eb + 1;
    }
    return {};
}

// The stick at rest in the middle, the title passed at 0.1 s.
const std::string at_rest = "at 0 axis x 128\nat 0 axis y 128\nat 0.1 key Enter\n";

std::string at(double t, const std::string& what) {
    return "at " + std::to_string(t) + " " + what + "\n";
}

// The five calibration steps confirmed by keys from t on, the stick over its full travel
// (both ranges 255: no warning, nulls 128), then back to rest; the summary ends at t + 2.5.
std::string calibration_steps(double t, int steps) {
    const char* stick[] = {"axis y 128", "axis y 0", "axis y 255", "axis x 0", "axis x 255"};
    std::string s;
    for (int k = 0; k < steps; ++k) {
        s += at(t + 0.5 * k - 0.2, stick[k]) + at(t + 0.5 * k, "key Enter");
    }
    if (steps == 5) {
        s += at(t + 2.3, "axis x 128") + at(t + 2.3, "axis y 128") + at(t + 2.5, "key Enter");
    }
    return s;
}

const std::string one_calibration =
    at_rest + at(1, "key F2") + calibration_steps(1.5, 5) + "end 5.5\n";

struct Row {
    const char* name;
    std::string scenario;
    double compare_at_s;
    std::optional<Injection> injection;  // none: the display refuses the 80 x 60 grid once
    // The same session without the fault, when the faulted one has to repeat input.
    std::string clean_scenario;
    double clean_compare_at_s;
    std::function<void(const Outcome&)> started_again;
};

TEST(Recovery, EachRetriedStepFaultsOnceAndRunsAgainToTheSameScreen) {
    const std::vector<Row> rows = {
        {"the plot axes at start-up", at_rest + "end 1.5\n", 1.0,
         Injection{At::grid_80x60, 0, text_mode}, "", 0, nullptr},
        {"the monitor labels at start-up", at_rest + "end 1.5\n", 1.0,
         Injection{At::grid_80x60, 0, window(1, 15)}, "", 0, nullptr},
        {"the plot axes after a calibration", one_calibration, 5.0,
         Injection{At::key, 4.0, text_mode}, "", 0, nullptr},
        {"the monitor labels after a calibration", one_calibration, 5.0,
         Injection{At::key, 4.0, window(1, 15)}, "", 0, nullptr},
        {"the Y side arrows", at_rest + at(1, "axis y 140") + "end 1.5\n", 1.2,
         Injection{At::read_y, 1.0, window(9, 59)}, "", 0, nullptr},
        {"the X side arrows", at_rest + at(1, "axis x 140") + "end 1.5\n", 1.2,
         Injection{At::read_x, 1.0, window(1, 17)}, "", 0, nullptr},
        {"the fire buttons", at_rest + "end 1.5\n", 1.2,
         Injection{At::latched_a, 1.0, window(29, 59)}, "", 0,
         [](const Outcome& o) {
             ASSERT_FALSE(o.calls_after_recovery.empty());
             EXPECT_EQ(o.calls_after_recovery[0], "latched a") << "button A asked again";
         }},
        // Three steps confirmed, then the fault as step 4 blanks its rows; the user goes
        // through all five steps again.
        {"the calibration",
         at_rest + at(1, "key F2") + calibration_steps(1.5, 3) + at(2.7, "snap again") +
             calibration_steps(3.5, 5) + "end 7.5\n",
         7.0, Injection{At::key, 2.5, window(1, 39)}, one_calibration, 5.0,
         [](const Outcome& o) {
             EXPECT_EQ(ScreenText(snapshot(o.snaps, "again")).text(40, 5, 41),
                       "LEAVE THE JOYSTICK IN THE MIDDLE POSITON.");
             EXPECT_EQ(logged(o.events, {"tone"}).size(), 3U + 6U)
                 << "three steps, then all five again";
         }},
        // A topic open, the fault as Down redraws the page; the viewer starts again at
        // its menu.
        {"the help viewer",
         at_rest + at(1, "key F3") + at(1.5, "key F1") + at(2, "key Down") + at(2.2, "snap again") +
             at(2.5, "key F1") + at(3, "key Down") + at(3.5, "key Esc") + at(4, "key Esc") +
             "end 5.5\n",
         5.0, Injection{At::key, 2.0, window(41, 55)},
         at_rest + at(1, "key F3") + at(1.5, "key F1") + at(2, "key Down") + at(2.5, "key Esc") +
             at(3, "key Esc") + "end 4.5\n",
         4.0,
         [](const Outcome& o) {
             EXPECT_EQ(ScreenText(snapshot(o.snaps, "again")).text(38, 13, 12), "HELP OPTIONS");
         }},
        {"one output call (the 80 x 60 grid)", at_rest + "end 1.5\n", 1.0, std::nullopt, "", 0,
         [](const Outcome& o) { EXPECT_EQ(o.grid_80x60_asks, 2) << "asked again"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool own_clean = !row.clean_scenario.empty();
        const Outcome clean =
            run(own_clean ? row.clean_scenario : row.scenario,
                own_clean ? row.clean_compare_at_s : row.compare_at_s, nullptr, false);
        const Injection* injection = row.injection ? &*row.injection : nullptr;
        const Outcome faulted = run(row.scenario, row.compare_at_s, injection, !row.injection);
        ASSERT_EQ(clean.escaped, "");
        ASSERT_EQ(faulted.escaped, "") << "the fault escaped every step";
        EXPECT_EQ(clean.faults, 0);
        EXPECT_EQ(faulted.faults, 1);
        EXPECT_EQ(faulted.beeps, clean.beeps + 1) << "one beep answers the fault";
        ASSERT_FALSE(clean.screen.empty());
        EXPECT_EQ(first_difference(clean.screen, faulted.screen), "");
        EXPECT_TRUE(faulted.pixels == clean.pixels) << "the pictures differ";
        if (row.started_again) {
            row.started_again(faulted);
        }
    }
}

}  // namespace
}  // namespace axisprobe::testing
