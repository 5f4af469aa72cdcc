// The live device rules against a fake host with a clock of its own: the idle stages
// poll by poll, the port's timing per count and for a silent axis, its sleep-then-spin
// wait, the latch fed at clock-tick instants, tones waiting for the sounding one and
// joining it, how often the window system is asked for events, and the type-ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "fake_live_host.h"
#include "machine/live_devices.h"

namespace axisprobe {
namespace {

using testing::FakeHost;

// The two hosts' figures, written out: the desktop sleeps up to 100 us late and adds a
// stage of 16 ms sleeps after 1,000 idle polls; the page's paced clock never spins, and
// its stage after 1,000 idle polls is a rest of 40 ms.
constexpr LiveTiming desktop{2, 100, 1000, 16000};
constexpr LiveTiming page{0, 0, 1000, 40000};

// A stick at 128 on both axes. At 500 us plus 2 us per count, one read of it takes 756 us, the
// figure the port tests below count on.
StickReading centred() {
    StickReading reading;
    reading.counts = {std::int16_t{128}, std::int16_t{128}};
    return reading;
}

struct LiveRig {
    // day_start_us is where the host's clock reading 0 lies on the day-time line. With the default
    // of 0 the two run together, so host times can be compared with tick instants directly.
    explicit LiveRig(LiveTiming timing = desktop, std::int64_t day_start_us = 0)
        : devices(host, day_start_us, timing) {}
    FakeHost host;
    // Must stay below host, which its constructor takes: members are built in declaration order.
    LiveDevices devices;

    // How long the call slept in all (the sleeps it asked for, from the reading before).
    std::int64_t slept_us(const std::function<void()>& call) {
        // Only sleeps added from this index on belong to the call, so the log can go on growing
        // through a whole test.
        const std::size_t before = host.sleeps.size();
        call();
        std::int64_t total = 0;
        for (std::size_t i = before; i < host.sleeps.size(); ++i) {
            // Measures up to the deadline asked for, not the time of waking, so the host's late_us
            // does not enter the sum.
            total += host.sleeps[i].to_us - host.sleeps[i].from_us;
        }
        return total;
    }
    // The wait of one idle poll. The check inside makes sure that no key was there, since taking a
    // key starts the idle count again.
    std::int64_t poll_wait_us() {
        return slept_us([&] { EXPECT_TRUE(devices.poll_key().empty()); });
    }
};

TEST(LiveIdle, AKeyWaitSleepsByStagesPollByPoll) {
    struct Case {
        const char* host;
        LiveTiming timing;
        // The wait of poll number `from` on, until the next row.
        std::vector<std::pair<int, std::int64_t>> stages;
    };
    const Case cases[] = {
        {"desktop", desktop, {{1, 0}, {17, 900}, {1001, 16000}}},
        {"page", page, {{1, 0}, {17, 900}, {1001, 40000}}},
    };
    for (const Case& c : cases) {
        LiveRig rig(c.timing);
        for (int poll = 1; poll <= 1500; ++poll) {
            std::int64_t expected = 0;
            for (const auto& [from, wait_us] : c.stages) {
                if (poll >= from) {
                    expected = wait_us;
                }
            }
            ASSERT_EQ(rig.poll_wait_us(), expected) << c.host << ", poll " << poll;
        }
    }
}

TEST(LiveIdle, AnyOtherCallStartsTheCountAgainButAClockReadCountsAsAPoll) {
    struct Case {
        const char* call;
        std::function<void(LiveDevices&)> make;
        bool starts_again;
    };
    const Case cases[] = {
        {"read_axis", [](LiveDevices& d) { d.read_axis(0); }, true},
        {"button_down", [](LiveDevices& d) { d.button_down(Button::a); }, true},
        {"button_latched", [](LiveDevices& d) { d.button_latched(Button::b); }, true},
        {"tone", [](LiveDevices& d) { d.tone(350, 0.0F); }, true},
        {"beep", [](LiveDevices& d) { d.beep(); }, true},
        {"a key taken",
         [](LiveDevices& d) {
             d.take_key(keys::enter);
             d.poll_key();
         },
         true},
        {"seconds_since_midnight", [](LiveDevices& d) { d.seconds_since_midnight(); }, false},
    };
    for (const Case& c : cases) {
        LiveRig rig;
        for (int poll = 0; poll < 20; ++poll) {
            rig.poll_wait_us();
        }
        c.make(rig.devices);
        // Fifteen more polls: waits at once if the count went on, none if it started again.
        EXPECT_EQ(rig.poll_wait_us(), c.starts_again ? 0 : 900) << c.call;
        for (int poll = 2; poll <= 16; ++poll) {
            rig.poll_wait_us();
        }
        EXPECT_EQ(rig.poll_wait_us(), 900) << c.call << ": the seventeenth poll waits";
    }
}

TEST(LiveIdle, ATitleLeftOpenWakesTheDesktopAboutSixtyTimesASecond) {
    LiveRig rig(desktop);
    while (rig.host.t_us < 10'000'000) {
        rig.devices.poll_key();
    }
    const std::int64_t last_second = rig.host.t_us - 1'000'000;
    const auto wakes =
        std::count_if(rig.host.sleeps.begin(), rig.host.sleeps.end(),
                      [&](const FakeHost::Sleep& s) { return s.to_us > last_second; });
    EXPECT_GE(wakes, 55);
    EXPECT_LE(wakes, 65);
    // A clock read now and then (the help viewer's pause) keeps the deep stage.
    rig.devices.seconds_since_midnight();
    EXPECT_EQ(rig.poll_wait_us(), 16000);
}

TEST(LivePort, EachCountTakesItsTimeAndASilentAxisTheWholeWindow) {
    struct Case {
        std::optional<std::int16_t> count;  // nothing: the axis does not answer
        int axis;
        std::int16_t reads;  // after a read of 77 on the same axis
        std::int64_t takes_us;
    };
    const Case cases[] = {
        {std::int16_t{0}, 0, 0, 500},     {std::int16_t{1}, 1, 1, 502},
        {std::int16_t{128}, 0, 128, 756}, {std::int16_t{255}, 1, 255, 1010},
        {std::nullopt, 0, 77, 1200},      {std::nullopt, 1, 77, 1200},
        {std::int16_t{200}, 2, 0, 1200},  {std::int16_t{200}, -1, 0, 1200},
    };
    for (const LiveTiming timing : {desktop, page}) {
        for (const Case& c : cases) {
            LiveRig rig(timing);
            StickReading reading;
            rig.host.stick = [&](std::int64_t) { return reading; };
            if (c.axis == 0 || c.axis == 1) {
                reading.counts[static_cast<std::size_t>(c.axis)] = std::int16_t{77};
                rig.devices.read_axis(c.axis);
                reading.counts[static_cast<std::size_t>(c.axis)] = c.count;
            } else {
                reading.counts = {c.count, c.count};
            }
            const int fresh_before = rig.host.fresh_reads;
            const std::int64_t start = rig.host.t_us;
            EXPECT_EQ(rig.devices.read_axis(c.axis), c.reads) << c.axis << " " << c.takes_us;
            const std::int64_t took = rig.host.t_us - start;
            EXPECT_GE(took, c.takes_us) << c.axis << " " << c.takes_us;
            EXPECT_LE(took, c.takes_us + 8) << c.axis << " " << c.takes_us;
            EXPECT_EQ(rig.host.fresh_reads, fresh_before + 1) << "each read is a fresh reading";
        }
    }
}

// The wait sleeps to a stretch before the deadline and spins the rest. The stretch follows how
// late sleeps wake, within 2 to 100 us on the desktop: 30 us of lateness settles near 30, while
// 400 us is held at 100. With the page's figures it is 0.
TEST(LivePort, TheWaitSleepsUntilAStretchBeforeItsDeadlineThatFollowsTheSleepsLateness) {
    struct Case {
        const char* host;
        LiveTiming timing;
        std::int64_t late_us;
        std::int64_t least_spin_us;  // the stretch it settles in, after many reads
        std::int64_t most_spin_us;
    };
    const Case cases[] = {
        {"desktop, a quiet machine", desktop, 0, 2, 3},
        {"desktop, sleeps 30 us late", desktop, 30, 29, 31},
        {"desktop, sleeps 400 us late", desktop, 400, 100, 100},
        {"page", page, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LiveRig rig(c.timing);
        rig.host.late_us = c.late_us;
        rig.host.stick = [](std::int64_t) { return centred(); };
        // Enough reads for the stretch to settle. The deadline must hold during all of them, also
        // while the stretch is still adapting.
        for (int read = 0; read < 300; ++read) {
            const std::int64_t start = rig.host.t_us;
            rig.devices.read_axis(read % 2);
            ASSERT_GE(rig.host.t_us - start, 756) << c.host << ": never before the deadline";
        }
        const std::int64_t spin = rig.devices.spin_now_us();
        EXPECT_GE(spin, c.least_spin_us) << c.host;
        EXPECT_LE(spin, c.most_spin_us) << c.host;
        // The last read slept until a stretch before its deadline and spun from there.
        const std::int64_t start = rig.host.t_us;
        // Taken before the read, because the read's own sleep may change the stretch for the next
        // one.
        const std::int64_t stretch = rig.devices.spin_now_us();
        rig.devices.read_axis(0);
        ASSERT_FALSE(rig.host.sleeps.empty());
        // With sleeps 30 us late and a stretch of 30, the sleep aims at start + 726 and wakes at
        // the deadline, start + 756.
        EXPECT_EQ(rig.host.sleeps.back().to_us, start + 756 - stretch) << c.host;
        const std::int64_t late_by = rig.host.t_us - (start + 756);
        // Only lateness beyond the stretch may show: sleeps 400 us late with a stretch of 100 end
        // about 300 us after the deadline. The 4 allows for clock readings.
        EXPECT_LE(late_by, std::max<std::int64_t>(c.late_us - stretch, 0) + 4) << c.host;
    }
}

// The first clock-tick instant after midnight is at 65,536 / 1,193,182 s = 54,925.4 us.
constexpr std::int64_t first_tick_us = 54'925;

// A press is latched only if the button is down at a tick instant; its length does not matter. The
// press between two ticks lasts about 49 ms and is lost, while one of 3 ms across the tick is
// kept.
TEST(LiveLatch, TheButtonsAreFedToTheLatchAsTheHostReadsThem) {
    struct Case {
        const char* what;
        std::int64_t down_us;
        std::int64_t up_us;
        bool latched;
    };
    // The margins of 1500 us and more are wider than one axis read of 756 us, so the stick is read
    // on both sides of each edge before a tick is reached.
    const Case cases[] = {
        {"a short press across the tick", first_tick_us - 1500, first_tick_us + 1500, true},
        {"a press between two ticks", first_tick_us + 3000, 2 * first_tick_us - 3000, false},
        {"released before the tick", 20'000, first_tick_us - 3000, false},
        {"held from the start across the tick", 0, 80'000, true},
    };
    for (const Case& c : cases) {
        LiveRig rig;
        rig.host.stick = [&](std::int64_t t_us) {
            StickReading reading = centred();
            reading.buttons[0] = t_us >= c.down_us && t_us < c.up_us;
            return reading;
        };
        // Monitor passes: two axis reads each, until well after the press.
        while (rig.host.t_us < 2 * first_tick_us - 1000) {
            rig.devices.read_axis(0);
            rig.devices.read_axis(1);
        }
        // In each case the button is up again before the loop ends, so the present state is 0 and
        // only the latch can still tell of the press.
        EXPECT_EQ(rig.devices.button_down(Button::a), 0) << c.what;
        EXPECT_EQ(rig.devices.button_latched(Button::a), c.latched ? 1 : 0) << c.what;
        EXPECT_EQ(rig.devices.button_latched(Button::a), 0) << c.what << ": the query clears it";
        EXPECT_EQ(rig.devices.button_latched(Button::b), 0) << c.what;
    }
}

TEST(LiveLatch, TheTickInstantsAreCountedOnTheDayTimeLine) {
    // The host's clock starts 10 ms before a tick instant of the day.
    const std::int64_t day_start = 1000 * first_tick_us - 10'000;
    LiveRig rig(desktop, day_start);
    rig.host.stick = [](std::int64_t t_us) {
        StickReading reading = centred();
        reading.buttons[1] = t_us >= 8'000 && t_us < 12'000;
        return reading;
    };
    // Ends well before 54,925, the first tick if the host's clock were taken as the day's. A latch
    // that ignored day_start would stay clear.
    while (rig.host.t_us < 20'000) {
        rig.devices.read_axis(0);
    }
    EXPECT_EQ(rig.devices.button_latched(Button::b), 1);
}

TEST(LiveTone, AToneWaitsForTheSoundingOneAndFollowsItWithoutAGap) {
    constexpr std::int64_t tick_us = 54'925;  // one tick, to the microsecond
    struct Case {
        const char* what;
        std::function<void(LiveDevices&, FakeHost&)> calls;
        // Each sound: frequency, start after the first's start, length.
        std::vector<std::tuple<int, std::int64_t, std::int64_t>> sounds;
    };
    const Case cases[] = {
        {"the calibration's last two tones",
         [](LiveDevices& d, FakeHost&) {
             d.tone(400, 1.0F);
             d.tone(100, 1.0F);
         },
         {{400, 0, tick_us}, {100, tick_us, tick_us}}},
        {"two warning beeps",
         [](LiveDevices& d, FakeHost&) {
             d.beep();
             d.beep();
         },
         {{800, 0, 250'000}, {800, 250'000, 250'000}}},
        {"a tick, two ticks and a beep",
         [](LiveDevices& d, FakeHost&) {
             d.tone(350, 1.0F);
             d.tone(400, 2.0F);
             d.beep();
         },
         {{350, 0, tick_us}, {400, tick_us, 2 * tick_us + 1}, {800, 3 * tick_us + 1, 250'000}}},
        {"a tone asked for after the last one ended starts then",
         [](LiveDevices& d, FakeHost& h) {
             d.tone(400, 1.0F);
             h.t_us += 200'000;
             d.tone(100, 1.0F);
         },
         {{400, 0, tick_us}, {100, 200'003, tick_us}}},
        {"a tone of no length",
         [](LiveDevices& d, FakeHost&) {
             d.tone(350, 0.0F);
             d.tone(350, -2.0F);
         },
         {{350, 0, 0}, {350, 2, 0}}},
    };
    for (const Case& c : cases) {
        LiveRig rig;
        c.calls(rig.devices, rig.host);
        ASSERT_EQ(rig.host.sounds.size(), c.sounds.size()) << c.what;
        const std::int64_t first = rig.host.sounds[0].start_us;
        for (std::size_t i = 0; i < c.sounds.size(); ++i) {
            const auto& [hz, start, length] = c.sounds[i];
            const FakeHost::Sound& sound = rig.host.sounds[i];
            EXPECT_EQ(sound.frequency_hz, hz) << c.what << ", sound " << i;
            // Give or take the few microseconds the calls' own clock readings cost.
            EXPECT_NEAR(static_cast<double>(sound.start_us - first), static_cast<double>(start), 5)
                << c.what << ", sound " << i;
            EXPECT_EQ(sound.duration_us, length) << c.what << ", sound " << i;
        }
    }
}

// A length the program could not mean sounds for no time, or for a day at most, as the
// scripted devices have it: the shared rule, not the live devices' own arithmetic.
TEST(LiveTone, ALengthOutOfReachSoundsForNoTimeOrADay) {
    struct Length {
        float ticks;
        std::int64_t us;
    };
    const Length lengths[] = {{-1.0F, 0},
                              {std::numeric_limits<float>::quiet_NaN(), 0},
                              {std::numeric_limits<float>::infinity(), day_us},
                              {1e30F, day_us}};
    for (const Length& length : lengths) {
        LiveRig rig;
        rig.devices.tone(400, length.ticks);
        ASSERT_EQ(rig.host.sounds.size(), 1U) << length.ticks;
        EXPECT_EQ(rig.host.sounds[0].duration_us, length.us) << length.ticks;
    }
}

// The sound is handed to the host first and the waiting comes after, so the host knows the next
// tone while the earlier one still sounds and can join them. Each call thus waits for the tone
// before it, not for its own.
TEST(LiveTone, ACallReturnsOnlyWhenTheToneBeforeHasEnded) {
    LiveRig rig;
    rig.devices.tone(400, 1.0F);
    const std::int64_t first_end = rig.host.sounds[0].start_us + rig.host.sounds[0].duration_us;
    EXPECT_LT(rig.host.t_us, rig.host.sounds[0].start_us + 10) << "the first returns at once";
    rig.devices.tone(100, 1.0F);
    // The second was queued before the first ended, and the call returned once it had.
    EXPECT_LT(rig.host.sounds[1].asked_us, first_end);
    EXPECT_GE(rig.host.t_us, first_end);
    EXPECT_LT(rig.host.t_us, first_end + 10);
    rig.devices.beep();
    EXPECT_GE(rig.host.t_us, rig.host.sounds[1].start_us + rig.host.sounds[1].duration_us);
}

TEST(LivePump, TheWindowSystemIsAskedAtMostEveryTwoMillisecondsAndLessWhenIdle) {
    struct Case {
        const char* what;
        std::function<void(LiveDevices&, FakeHost&)> call;
        std::int64_t least_us;
        std::int64_t most_us;
    };
    // The upper limits allow for the time between two chances to ask. Calls 100 us apart can
    // overshoot 2000 us by one step, and a monitor pass by an axis read's wait. An idle wait asks
    // no more often than every 4 ms, and a sleep of 16 ms can put an ask off that long.
    const Case cases[] = {
        {"calls 100 us apart",
         [](LiveDevices& d, FakeHost& h) {
             d.button_down(Button::a);
             h.t_us += 100;
         },
         2000, 2110},
        {"a monitor pass",
         [](LiveDevices& d, FakeHost&) {
             d.read_axis(0);
             d.read_axis(1);
             d.button_latched(Button::a);
             d.button_latched(Button::b);
             d.poll_key();
         },
         2000, 3600},
        {"an idle key wait", [](LiveDevices& d, FakeHost&) { d.poll_key(); }, 4000, 16100},
    };
    for (const Case& c : cases) {
        LiveRig rig;
        rig.host.stick = [](std::int64_t) { return centred(); };
        while (rig.host.t_us < 100'000) {
            c.call(rig.devices, rig.host);
        }
        const std::vector<std::int64_t>& asks = rig.host.asks;
        ASSERT_GE(asks.size(), 5U) << c.what;
        // Nothing has been asked before, so the first call must not wait out the 2 ms.
        EXPECT_LE(asks.front(), 2) << c.what << ": the first call asks";
        // Past the first second of an idle wait's stages.
        for (std::size_t i = 2; i < asks.size(); ++i) {
            EXPECT_GE(asks[i] - asks[i - 1], c.least_us) << c.what << ", ask " << i;
            EXPECT_LE(asks[i] - asks[i - 1], c.most_us) << c.what << ", ask " << i;
        }
    }
}

struct WatchLog final : DeviceWatcher {
    std::vector<std::pair<std::int64_t, KeyString>> keys;
    std::vector<std::tuple<std::int64_t, int, std::optional<std::int16_t>>> axes;
    std::vector<std::tuple<std::int64_t, int, bool>> buttons;
    void key_taken(std::int64_t day_us, KeyString key) override { keys.emplace_back(day_us, key); }
    void axis_answered(std::int64_t day_us, int axis, std::optional<std::int16_t> count) override {
        axes.emplace_back(day_us, axis, count);
    }
    void button_set(std::int64_t day_us, int button, bool down) override {
        buttons.emplace_back(day_us, button, down);
    }
};

TEST(LiveKeys, TheTypeAheadTakesFifteenKeysAndTheWatcherHearsOnlyThose) {
    LiveRig rig(desktop, 1'000'000);
    WatchLog log;
    rig.devices.watch(&log);
    // Seventeen keys, 'a' to 'q', are all due at time 0, so the first poll takes them in together.
    // Fifteen fit, up to 'o'; 'p' and 'q' are dropped and the watcher does not hear of them.
    for (int i = 0; i < 17; ++i) {
        rig.host.keys.emplace_back(0, KeyString::character(static_cast<char>('a' + i)));
    }
    // The intake comes before the key is handed out. Were 'a' removed first, there would be room
    // for 'p' and the log would hold sixteen.
    EXPECT_EQ(rig.devices.poll_key(), KeyString::character('a'));
    ASSERT_EQ(log.keys.size(), 15U);
    // Keys of one intake share its instant on the day-time line.
    for (const auto& [day_us, key] : log.keys) {
        EXPECT_EQ(day_us, log.keys.front().first);
    }
    EXPECT_EQ(log.keys.back().second, KeyString::character('o'));
    for (char c = 'b'; c <= 'o'; ++c) {
        EXPECT_EQ(rig.devices.poll_key(), KeyString::character(c));
    }
    EXPECT_TRUE(rig.devices.poll_key().empty());
    // Once the queue has been emptied a key is accepted again, which take_key reports by returning
    // true.
    EXPECT_TRUE(rig.devices.take_key(keys::f1));
}

TEST(LiveWatch, AxisAnswersAndButtonChangesAtTheirInstants) {
    LiveRig rig(desktop, 5'000'000);
    StickReading reading = centred();
    rig.host.stick = [&](std::int64_t) { return reading; };
    reading.buttons[1] = true;
    // Makes the devices read the stick before anyone watches, so that button 1 is already known to
    // be down when the watcher is set.
    rig.devices.button_down(Button::a);
    WatchLog log;
    rig.devices.watch(&log);
    // Told both buttons' states at once.
    ASSERT_EQ(log.buttons.size(), 2U);
    EXPECT_EQ(std::get<2>(log.buttons[0]), false);
    EXPECT_EQ(std::get<2>(log.buttons[1]), true);
    const std::int64_t start = rig.host.t_us;
    rig.devices.read_axis(1);
    // The watcher is told that the axis gave no answer, not the remembered count that read_axis
    // returns for a silent axis.
    reading.counts[0] = std::nullopt;
    reading.buttons[1] = false;
    rig.devices.read_axis(0);
    ASSERT_EQ(log.axes.size(), 2U);
    // The instant reported is the start of the read, not its end 756 us later.
    EXPECT_EQ(log.axes[0], std::make_tuple(5'000'000 + start, 1, std::optional<std::int16_t>(128)));
    EXPECT_EQ(std::get<2>(log.axes[1]), std::nullopt);
    // Two states on setting the watcher and one change: button 0 stayed up, so later readings add
    // nothing for it.
    ASSERT_EQ(log.buttons.size(), 3U);
    EXPECT_EQ(std::get<1>(log.buttons[2]), 1);
    EXPECT_EQ(std::get<2>(log.buttons[2]), false);
    rig.devices.watch(nullptr);
    rig.devices.read_axis(1);
    // The read after watch(nullptr) leaves the log as it was.
    EXPECT_EQ(log.axes.size(), 2U);
}

TEST(LiveTimeOfDay, TheTimeOfDayIsTheHostsCutToHundredths) {
    LiveRig rig;
    rig.host.t_us = 123'456;
    // The fake host's day time is 3600 s plus its clock, so 123,456 us gives 3600.123456, cut to
    // 3600.12.
    EXPECT_FLOAT_EQ(rig.devices.seconds_since_midnight(), 3600.12F);
}

}  // namespace
}  // namespace axisprobe
