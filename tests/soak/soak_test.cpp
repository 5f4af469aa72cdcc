// A day of use on the scripted platform: a wandering stick, cursor keys, calibrations and
// help visits, with the monitor's invariants checked after every pass, every calibration
// and help visit seen to happen, and the memory in use not growing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "../support/snapshot_text.h"
#include "app/program.h"
#include "harness/run.h"
#include "help/help_topics.h"
#include "machine/screen.h"
#include "monitor/invariants.h"
#include "scripted/headless_display.h"
#include "scripted/scripted_devices.h"

namespace axisprobe::scripted {
namespace {

using scenario::AxisEvent;
using scenario::ButtonEvent;
using scenario::Event;
using scenario::KeysEvent;
using scenario::Scenario;
using scenario::SnapEvent;

constexpr std::int64_t second_us = 1'000'000;
constexpr std::int64_t hour_us = 3600 * second_us;

void add_keys(Scenario& s, std::int64_t t, std::vector<KeyString> keys) {
    Event& event = s.events.emplace_back();
    event.time_us = t;
    event.what = KeysEvent{std::move(keys)};
}

// The day's script, with how many calibrations and help visits it holds.
struct DayOfUse {
    Scenario scenario;
    int calibrations = 0;
    int help_visits = 0;
};

// Built in code: every second the stick wanders a little and now and then moves fast for
// a moment; a cursor key every 7 s; a calibration every 10 minutes and a help visit every
// quarter of an hour. Each help visit is snapped twice: with topic F4 open, and at the menu
// while it answers a wrong choice.
//
// The key that starts a calibration or a help visit is pressed twice, as a person presses
// again when nothing happened: the main loop drops a key that arrives in the microseconds
// between a pass's command poll and the next pass's first poll (the polls that keep
// auto-repeat from piling up). The second press changes nothing once the first has been
// taken: the pager ignores F3 and F4, and F2 ends the calibration's first step, whose
// keys then end the rest one earlier (the last lands on the monitor and does nothing).
DayOfUse day_of_use() {
    DayOfUse day;
    Scenario& s = day.scenario;
    s.end_us = 24 * hour_us;
    std::mt19937 random(2026);
    add_keys(s, second_us / 2, {keys::enter});
    int x = 128;
    int y = 128;
    const KeyString cursor[] = {keys::up, keys::down, keys::left, keys::right};
    for (std::int64_t t = second_us; t < s.end_us - 5 * second_us; t += second_us) {
        const auto wander = [&](int& count) {
            count = std::clamp(count + static_cast<int>(random() % 21) - 10, 0, 255);
            return static_cast<std::int16_t>(count);
        };
        if (t % (60 * second_us) == 0) {
            // A fast sweep across the range for a few passes, one count per read.
            AxisEvent sweep{0, false, {}};
            for (int c = 0; c < 256; c += 8) {
                sweep.counts.push_back(static_cast<std::int16_t>(c));
            }
            s.events.push_back({t, 0, sweep});
        } else {
            s.events.push_back({t, 0, AxisEvent{0, false, {wander(x)}}});
        }
        s.events.push_back({t, 0, AxisEvent{1, false, {wander(y)}}});
        const bool quiet =
            t % (600 * second_us) > 5 * second_us &&
            (t % (900 * second_us) < 445 * second_us || t % (900 * second_us) > 460 * second_us);
        if (quiet && t % (7 * second_us) == 0) {
            add_keys(s, t + 300'000, {cursor[random() % 4]});
        }
        if (t % (600 * second_us) == 0) {
            // Calibration: a key for each of the five steps, then the summary's key.
            for (int k = 0; k < 6; ++k) {
                add_keys(s, t + 100'000 + k * 100'000, {keys::enter});
            }
            if (t % (1200 * second_us) == 0) {
                s.events.push_back({t + 150'000, 0, ButtonEvent{0, true}});
                s.events.push_back({t + 160'000, 0, ButtonEvent{0, false}});
            }
        }
        if (t % (900 * second_us) == 450 * second_us) {
            add_keys(s, t + 100'000, {keys::f3, keys::f4});
            add_keys(s, t + 150'000, {keys::f3, keys::f4});
            add_keys(s, t + 200'000, std::vector<KeyString>(14, keys::down));
            s.events.push_back({t + 250'000, 0, SnapEvent{"help-topic"}});
            add_keys(s, t + 300'000, {keys::esc, KeyString::character('x')});
            // The wrong choice's message stands for a second.
            s.events.push_back({t + 800'000, 0, SnapEvent{"help-menu"}});
            add_keys(s, t + 1'500'000, {keys::f5, keys::up, keys::esc, keys::esc});
            ++day.help_visits;
        }
        if (t % (600 * second_us) == 0) {
            add_keys(s, t + 50'000, {keys::f2});
            add_keys(s, t + 75'000, {keys::f2});
            ++day.calibrations;
        }
    }
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const Event& a, const Event& b) { return a.time_us < b.time_us; });
    return day;
}

// What only a help visit shows: a topic under its title, and the menu with the answer to
// a wrong choice.
struct HelpSeen {
    int topics = 0;
    int menus = 0;
};

void look_for_help(const Screen& screen, const std::string& name, HelpSeen& seen) {
    harness::Snapshot snap;
    snap.name = name;
    snap.text = harness::snapshot_text(screen);
    const testing::ScreenText text(snap);
    const std::string f4_title(help_topics[3].lines[0]);
    if (name == "help-topic" && text.text(38, 1, 46) == f4_title) {
        ++seen.topics;
    }
    if (name == "help-menu" && text.text(38, 13, 12) == "HELP OPTIONS" &&
        text.text(52, 10, 14) == "CHOICE MUST BE") {
        ++seen.menus;
    }
}

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages_total = 0;
    long pages_resident = 0;
    statm >> pages_total >> pages_resident;
    return pages_resident * 4;
}

class DayWatch final : public PassWatch {
public:
    explicit DayWatch(const ScriptedDevices& devices) : devices_(devices) {}

    void after_pass(const MonitorState& state, const NullSettings& nulls) override {
        ++passes;
        if (const char* what = broken_monitor_invariant(state, nulls)) {
            ADD_FAILURE() << what << " after pass " << passes;
            throw ScenarioEnd{};
        }
        if (resident_after_first_hour == 0 && devices_.now_us() >= hour_us) {
            resident_after_first_hour = resident_kib();
        }
    }

    const ScriptedDevices& devices_;
    long passes = 0;
    long resident_after_first_hour = 0;
};

TEST(Soak, ADayOfUseKeepsEveryInvariantAndItsMemory) {
    const DayOfUse day = day_of_use();
    HeadlessDisplay display;
    Screen screen(display);
    ScriptedDevices devices(day.scenario);
    DayWatch watch(devices);
    HelpSeen help_seen;
    devices.on_snap([&](const std::string& name) { look_for_help(screen, name, help_seen); });
    bool reached_end = false;
    try {
        run_program(screen, devices, &watch);
    } catch (const ScenarioEnd&) {
        reached_end = true;
    }
    const std::string& log = devices.events_log();
    ASSERT_TRUE(reached_end) << "the program ended before the day was over:\n"
                             << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_GE(devices.now_us(), 24 * hour_us);
    // About 1.5 ms a pass, less the time spent in calibrations and help.
    EXPECT_GT(watch.passes, 40'000'000);
    const long growth_kib = resident_kib() - watch.resident_after_first_hour;
    std::printf(
        "%ld passes in 24 virtual hours; resident memory after the first hour %ld KiB, "
        "growth since %ld KiB; %zu of %d calibrations ended, %d of %d help visits seen\n",
        watch.passes, watch.resident_after_first_hour, growth_kib,
        testing::logged(log, {"tone 100 1"}).size(), day.calibrations, help_seen.menus,
        day.help_visits);
    EXPECT_LT(growth_kib, 1024) << "resident memory grew by " << growth_kib << " KiB";
    // Every calibration ran to its end (its last step's second tone) and every help visit
    // opened its topic and came back to the menu.
    EXPECT_EQ(testing::logged(log, {"tone 100 1"}).size(),
              static_cast<std::size_t>(day.calibrations));
    EXPECT_EQ(help_seen.topics, day.help_visits);
    EXPECT_EQ(help_seen.menus, day.help_visits);
    EXPECT_EQ(log.find("fault display"), std::string::npos);
    EXPECT_EQ(screen.mode(), Mode::vga16);
}

}  // namespace
}  // namespace axisprobe::scripted
