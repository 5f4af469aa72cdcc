// A day of use on the scripted platform: a wandering stick, cursor keys, calibrations and
// help visits, with the monitor's invariants checked after every pass and the memory
// in use not growing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "app/program.h"
#include "monitor/invariants.h"
#include "machine/screen.h"
#include "scripted/headless_display.h"
#include "scripted/scripted_devices.h"

namespace axisprobe::scripted {
namespace {

constexpr std::int64_t second_us = 1'000'000;
constexpr std::int64_t hour_us = 3600 * second_us;

void add_keys(Scenario& s, std::int64_t t, std::vector<KeyString> keys) {
    Event& event = s.events.emplace_back();
    event.time_us = t;
    event.what = KeysEvent{std::move(keys)};
}

// The day's script, built in code: every second the stick wanders a little and now and
// then moves fast for a moment; a cursor key every 7 s; a calibration every 10 minutes
// and a help visit every quarter of an hour.
Scenario day_of_use() {
    Scenario s;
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
        const bool quiet = t % (600 * second_us) > 5 * second_us &&
                           (t % (900 * second_us) < 445 * second_us ||
                            t % (900 * second_us) > 460 * second_us);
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
            add_keys(s, t + 200'000, std::vector<KeyString>(14, keys::down));
            add_keys(s, t + 300'000, {keys::esc, KeyString::character('x')});
            add_keys(s, t + 1'500'000, {keys::f5, keys::up, keys::esc, keys::esc});
        }
        if (t % (600 * second_us) == 0) {
            add_keys(s, t + 50'000, {keys::f2});
        }
    }
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const Event& a, const Event& b) { return a.time_us < b.time_us; });
    return s;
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
    const Scenario scenario = day_of_use();
    HeadlessDisplay display;
    Screen screen(display);
    ScriptedDevices devices(scenario);
    DayWatch watch(devices);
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
    std::printf("%ld passes in 24 virtual hours; resident memory after the first hour %ld KiB, "
                "growth since %ld KiB\n",
                watch.passes, watch.resident_after_first_hour, growth_kib);
    EXPECT_LT(growth_kib, 1024) << "resident memory grew by " << growth_kib << " KiB";
    // The day's calibrations and help visits all happened.
    EXPECT_GE(std::count(log.begin(), log.end(), '\n'), 144 * 6);
    EXPECT_EQ(log.find("fault display"), std::string::npos);
    EXPECT_EQ(screen.mode(), Mode::vga16);
}

}  // namespace
}  // namespace axisprobe::scripted
