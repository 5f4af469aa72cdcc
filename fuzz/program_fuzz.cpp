// Fuzz target: the whole program on the scripted platform from a random stream of keys,
// axis counts, silent axes, button changes and display refusals, bounded in virtual
// time; after every monitor pass the monitor's invariants are checked and the screen's
// count and null read-outs are read back, and while a help page is shown, that it shows
// a window of its topic within the scroll bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/program.h"
#include "help/help_topics.h"
#include "machine/clock_tick.h"
#include "machine/number_format.h"
#include "monitor/axes.h"
#include "monitor/invariants.h"
#include "monitor/monitor_state.h"
#include "monitor/null_settings.h"
#include "machine/screen.h"
#include "scripted/headless_display.h"
#include "scripted/scripted_devices.h"

using namespace axisprobe;
using namespace axisprobe::scripted;
using namespace axisprobe::scenario;

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void require(bool ok, const char* what) {
    if (!ok) {
        broken(what);
    }
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

constexpr KeyString key_table[] = {
    keys::f2,    keys::f3,        keys::f4,    keys::f5,  keys::up,
    keys::down,  keys::left,      keys::right, keys::esc, keys::enter,
    keys::home,  keys::page_down, keys::f6,    keys::f12, KeyString::character('a'),
    keys::space, keys::f1,
};

// Builds a bounded scenario from the bytes: a key to leave the title first, then events
// a few milliseconds apart.
Scenario scenario_from(Bytes& in) {
    Scenario s;
    // A dearer clock read keeps the one-second pause of a wrong help choice to 50,000
    // polls instead of a million.
    s.costs.seconds_since_midnight_us = 20;
    const std::uint8_t header = in.next();
    if (header >= 0xF8) {
        // Rare display refusals, so that most runs reach the monitor.
        switch (header & 3) {
            case 0: s.refusals.push_back({true, Mode::text, 40, 50}); break;
            case 1: s.refusals.push_back({false, Mode::vga16, 0, 0}); break;
            case 2: s.refusals.push_back({true, Mode::text, 80, 25}); break;
            default: s.refusals.push_back({true, Mode::vga16, 80, 60}); break;
        }
    }
    const std::uint8_t clock = in.next();
    if (clock < 64) {
        // Near midnight, so that passes and pauses span it.
        s.clock_start_us = day_us - 2'000'000 + clock * 50'000LL;
    }
    // Without the sampler's cost a pass takes about 40 us of virtual time instead of
    // 1.5 ms, so such runs get a shorter stretch of virtual time.
    std::int64_t horizon_us = 4'000'000;
    if ((in.next() & 7) == 0) {
        s.costs.read_axis_port = false;
        s.costs.read_axis_us = 0;
        horizon_us = 400'000;
    }
    std::int64_t t = 10'000;
    s.events.push_back({t, 0, KeysEvent{{keys::enter}}});
    int line = 1;
    // A bounded stretch of virtual time, so that one input runs in well under a second.
    while (!in.empty() && t < horizon_us) {
        t += in.next() * 100LL;
        const std::uint8_t op = in.next();
        const std::uint8_t arg = in.next();
        ++line;
        switch (op % 8) {
            case 0:
            case 1: {
                KeyString key = key_table[arg % (std::size(key_table) - 1)];
                if (arg == 255) {
                    key = keys::f1;  // rare: ends the monitor
                }
                s.events.push_back({t, line, KeysEvent{{key}}});
                break;
            }
            case 2:
            case 3:
                s.events.push_back(
                    {t, line, AxisEvent{op % 2, false, {static_cast<std::int16_t>(arg)}}});
                break;
            case 4: {
                AxisEvent e{arg & 1, (arg & 6) == 0, {}};
                if (!e.silent) {
                    for (int i = 0; i < 6; ++i) {
                        e.counts.push_back(static_cast<std::int16_t>(in.next()));
                    }
                }
                s.events.push_back({t, line, e});
                break;
            }
            case 5: s.events.push_back({t, line, ButtonEvent{arg & 1, (arg & 2) != 0}}); break;
            default: {
                KeysEvent e;
                for (int i = 0; i < (arg % 5) + 1; ++i) {
                    e.keys.push_back(key_table[in.next() % (std::size(key_table) - 1)]);
                }
                s.events.push_back({t, line, e});
                break;
            }
        }
    }
    s.end_us = t + 1'200'000;
    return s;
}

// Counts the refusals it gives, so that every display fault can be matched with one.
class WatchedDisplay final : public Display {
public:
    WatchedDisplay(std::vector<Refusal> refusals) : inner_(std::move(refusals)) {}
    bool can_show_mode(Mode mode) override {
        const bool ok = inner_.can_show_mode(mode);
        refusals_ += ok ? 0 : 1;
        return ok;
    }
    bool can_show_grid(Mode mode, int columns, int rows) override {
        const bool ok = inner_.can_show_grid(mode, columns, rows);
        refusals_ += ok ? 0 : 1;
        return ok;
    }
    long refusals() const { return refusals_; }

private:
    HeadlessDisplay inner_;
    long refusals_ = 0;
};

// Checks the help pager whenever the program waits for a key with a page on the screen.
class WatchedDevices final : public Devices {
public:
    WatchedDevices(ScriptedDevices& inner, const Screen& screen, const WatchedDisplay& display)
        : inner_(inner), screen_(screen), display_(display) {}

    KeyString poll_key() override {
        check_help_page();
        return inner_.poll_key();
    }
    std::int16_t read_axis(int axis) override { return inner_.read_axis(axis); }
    std::int16_t button_down(Button b) override { return inner_.button_down(b); }
    std::int16_t button_latched(Button b) override { return inner_.button_latched(b); }
    float seconds_since_midnight() override { return inner_.seconds_since_midnight(); }
    void tone(int hz, float ticks) override { inner_.tone(hz, ticks); }
    void beep() override { inner_.beep(); }
    void fault_seen(FaultKind kind) override {
        if (kind == FaultKind::display) {
            ++display_faults_;
            // The program's own drawing never faults: each display fault answers a refusal.
            require(display_faults_ <= display_.refusals(), "display fault without a refusal");
        }
        inner_.fault_seen(kind);
    }

private:
    std::string_view row_text(int row, std::string& buf) const {
        buf.clear();
        for (int c = 1; c <= 46; ++c) {
            buf.push_back(static_cast<char>(screen_.cell(row, c).ch));
        }
        return buf;
    }

    // The pager's window is rows 40 to 55; the page shows lines top_line to top_line + 14
    // of the topic whose title stands on row 38, with 1 <= top_line <= last_line - 15.
    void check_help_page() {
        // A key wait polls many times over one unchanged page: check each page once.
        if (screen_.change_count() == checked_change_) {
            return;
        }
        checked_change_ = screen_.change_count();
        if (screen_.mode() != Mode::vga16 || screen_.window_top() != 40 ||
            screen_.window_bottom() != 55) {
            return;
        }
        std::string buf;
        const std::string title(row_text(38, buf));
        for (const HelpTopic& topic : help_topics) {
            if (topic.lines[0] != title) {
                continue;
            }
            const std::string first(row_text(40, buf));
            for (int top = 1; top <= topic.last_line() - 15; ++top) {
                bool all = true;
                for (int k = 0; k < 15 && all; ++k) {
                    all = row_text(40 + k, buf) == topic.lines[static_cast<std::size_t>(top + k)];
                }
                if (all) {
                    return;
                }
            }
            broken("help page is not a window of its topic within the scroll bounds");
        }
    }

    ScriptedDevices& inner_;
    const Screen& screen_;
    const WatchedDisplay& display_;
    long display_faults_ = 0;
    std::uint64_t checked_change_ = ~std::uint64_t{0};
};

// The monitor's invariants, and its read-outs as the screen's text grid holds them: both
// null-set values after every pass, and an axis's count after each pass that moved that
// axis (a pass that leaves the pointer in place prints no count, so a count that only
// changed at a clamp is not shown).
class MonitorChecks final : public PassWatch {
public:
    explicit MonitorChecks(const Screen& screen) : screen_(screen) {}

    void after_pass(const MonitorState& state, const NullSettings& nulls) override {
        if (const char* what = broken_monitor_invariant(state, nulls)) {
            broken(what);
        }
        require(shows(y_axis.null_row, null_column, format_number(nulls.y_null) + "  "),
                "the Y null read-out does not show y_null");
        require(shows(x_axis.null_row, null_column, format_number(nulls.x_null) + "  "),
                "the X null read-out does not show x_null");
        if (last_y_pos_ && *last_y_pos_ != state.y_pos) {
            require(shows(y_axis.count_row, count_column, format_using("###", state.y_count)),
                    "the Y count read-out does not show y_count after the pointer moved");
        }
        if (last_x_pos_ && *last_x_pos_ != state.x_pos) {
            require(shows(x_axis.count_row, count_column, format_using("###", state.x_count)),
                    "the X count read-out does not show x_count after the pointer moved");
        }
        last_y_pos_ = state.y_pos;
        last_x_pos_ = state.x_pos;
    }

private:
    bool shows(int row, int column, const std::string& text) const {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (screen_.cell(row, column + static_cast<int>(i)).ch !=
                static_cast<std::uint8_t>(text[i])) {
                return false;
            }
        }
        return true;
    }

    const Screen& screen_;
    std::optional<std::int16_t> last_y_pos_;
    std::optional<std::int16_t> last_x_pos_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const Scenario scenario = scenario_from(in);
    WatchedDisplay display(scenario.refusals);
    Screen screen(display);
    ScriptedDevices scripted(scenario);
    WatchedDevices devices(scripted, screen, display);
    MonitorChecks checks(screen);
    try {
        run_program(screen, devices, &checks);
    } catch (const ScenarioEnd&) {
    }
    return 0;
}
