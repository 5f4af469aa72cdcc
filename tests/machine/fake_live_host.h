// A live host for tests of the live device rules: a clock of its own that moves 1 us at
// every reading (so a spin gets somewhere) and jumps at every sleep, keys that arrive at
// set times, a stick that is a function of the time, and a log of sleeps, asks and sounds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "machine/live_devices.h"

namespace axisprobe::testing {

// Each sleep wakes late_us after its deadline.
struct FakeHost final : LiveHost {
    struct Sleep {
        std::int64_t from_us;  // the clock's last reading before it
        std::int64_t to_us;
    };
    struct Sound {
        int frequency_hz;
        std::int64_t start_us;
        std::int64_t duration_us;
        std::int64_t asked_us;
    };

    std::int64_t t_us = 0;
    std::int64_t last_read_us = 0;
    std::int64_t late_us = 0;
    std::vector<Sleep> sleeps;
    std::vector<std::int64_t> asks;
    std::vector<std::pair<std::int64_t, KeyString>> keys;  // arriving from a time on
    std::function<StickReading(std::int64_t)> stick;       // the stick at a time
    int fresh_reads = 0;
    std::vector<Sound> sounds;

    std::int64_t now_us() override {
        last_read_us = t_us++;
        return last_read_us;
    }
    void sleep_until(std::int64_t deadline_us) override {
        sleeps.push_back({last_read_us, deadline_us});
        t_us = std::max(t_us, deadline_us) + late_us;
    }
    void pump_events(LiveDevices& devices, bool ask_system) override {
        if (ask_system) {
            asks.push_back(t_us);
        }
        while (!keys.empty() && keys.front().first <= t_us) {
            devices.take_key(keys.front().second);
            keys.erase(keys.begin());
        }
    }
    StickReading read_stick(bool fresh) override {
        fresh_reads += fresh ? 1 : 0;
        return stick ? stick(t_us) : StickReading{};
    }
    void start_sound(int frequency_hz, std::int64_t start_us, std::int64_t duration_us) override {
        sounds.push_back({frequency_hz, start_us, duration_us, t_us});
    }
    std::int64_t time_of_day_us() override { return 3'600'000'000 + t_us; }
};

}  // namespace axisprobe::testing
