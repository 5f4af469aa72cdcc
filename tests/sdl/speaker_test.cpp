// The speaker through SDL's disk audio driver, writing as fast as it is fed: the samples
// written are the square waves asked for, back-to-back tones without a gap, and tones
// asked for later after the silence between them; the device opened at the first sound
// and closed after a quiet spell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "machine/clock_tick.h"
#include "machine/device_model.h"
#include "sdl/sdl_devices.h"
#include "sdl/speaker.h"
#include "sdl_rig.h"

namespace axisprobe::sdl {
namespace {

using testing::SdlRig;

constexpr double rate = Speaker::sample_rate;

// A stretch of one square wave in the audio file.
struct Sound {
    double start_s = 0;
    double length_s = 0;
    double frequency_hz = 0;  // from the rising zero crossings
    double end_s() const { return start_s + length_s; }
};

// A run of samples of one sign (0 for silence).
struct Run {
    std::size_t begin = 0;
    std::size_t length = 0;
    int sign = 0;
    std::size_t end() const { return begin + length; }
};

std::vector<Run> runs_in(const std::vector<std::int16_t>& samples) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int sign = (samples[i] > 0) - (samples[i] < 0);
        if (runs.empty() || runs.back().sign != sign) {
            runs.push_back({i, 0, sign});
        }
        ++runs.back().length;
    }
    return runs;
}

// Half-cycles of one wave differ by at most a sample (a rate that is not a multiple of
// twice the frequency); the program's frequencies differ by far more.
bool same_length(std::size_t a, double b) { return std::abs(static_cast<double>(a) - b) <= 2.5; }

// Splits the samples into sounds. Silence (zero samples) ends a sound; so does a change of
// frequency with no silence between, seen as a change in the length of the half-cycles
// (the runs between zero crossings). A new tone starts on a whole high half-cycle, which
// the last, cut half-cycle of the tone before runs into when that was high too.
std::vector<Sound> sounds_in(const std::vector<std::int16_t>& samples) {
    const std::vector<Run> runs = runs_in(samples);
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // [begin, end) of each sound
    double half = 0;  // the half-cycle of the sound being read
    int halves = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Run& run = runs[k];
        if (run.sign == 0) {
            halves = 0;
            continue;
        }
        const bool last = k + 1 == runs.size() || runs[k + 1].sign == 0;
        if (halves == 0) {
            spans.emplace_back(run.begin, run.end());
        } else if (same_length(run.length, half) ||
                   (last && static_cast<double>(run.length) < half)) {
            spans.back().second = run.end();
        } else if (!last && run.sign > 0 &&
                   same_length(run.length, static_cast<double>(runs[k + 1].length))) {
            spans.emplace_back(run.begin, run.end());  // the tone before ended on a crossing
            halves = 0;
        } else if (!last && run.sign > 0 && run.length > runs[k + 1].length) {
            const std::size_t split = run.end() - runs[k + 1].length;
            spans.back().second = split;
            spans.emplace_back(split, run.end());
            halves = 1;
            half = static_cast<double>(runs[k + 1].length);
            continue;
        } else {
            spans.back().second = run.end();  // the cut last half-cycle of the tone before
            halves = 0;
            continue;
        }
        half = (half * halves + static_cast<double>(run.length)) / (halves + 1);
        ++halves;
    }

    std::vector<Sound> sounds;
    for (const auto& [begin, end] : spans) {
        std::vector<std::size_t> rising;
        for (const Run& run : runs) {
            if (run.sign > 0 && run.begin > begin && run.begin < end) {
                rising.push_back(run.begin);
            }
        }
        Sound sound{static_cast<double>(begin) / rate, static_cast<double>(end - begin) / rate, 0};
        if (rising.size() >= 2) {
            sound.frequency_hz = static_cast<double>(rising.size() - 1) * rate /
                                 static_cast<double>(rising.back() - rising.front());
        }
        sounds.push_back(sound);
    }
    return sounds;
}

std::string describe(const std::vector<Sound>& sounds) {
    std::string out;
    for (const Sound& s : sounds) {
        char line[96];
        std::snprintf(line, sizeof line, "  %.4f s: %.1f Hz for %.4f s\n", s.start_s,
                      s.frequency_hz, s.length_s);
        out += line;
    }
    return out;
}

// A square wave made here, as the speaker would write it.
void append_wave(std::vector<std::int16_t>& out, double hz, double seconds) {
    const auto n = static_cast<std::size_t>(std::llround(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = std::fmod(static_cast<double>(i) * hz / rate, 1.0);
        out.push_back(phase < 0.5 ? 6000 : -6000);
    }
}

TEST(SoundsIn, TellsBackToBackWavesApartByTheirHalfCycles) {
    // Each case: the waves written one after another, with silence where the rate is 0.
    const std::vector<std::vector<std::pair<double, double>>> cases = {
        {{400, 0.055}, {100, 0.055}},
        {{350, 0.055}, {800, 0.25}},
        {{800, 0.25}, {350, 0.055}},
        {{350, 0.055}, {350, 0.055}},
        {{100, 0.055}, {0, 0.01}, {400, 0.055}},
        // A wave cut in its low half-cycle, then one of shorter half-cycles.
        {{100, 2 * tick_seconds}, {350, tick_seconds}},
    };
    for (const auto& waves : cases) {
        std::vector<std::int16_t> samples(480, 0);
        std::vector<Sound> expected;
        for (const auto& [hz, seconds] : waves) {
            if (hz > 0) {
                expected.push_back({static_cast<double>(samples.size()) / rate, seconds, hz});
                append_wave(samples, hz, seconds);
            } else {
                samples.resize(samples.size() + static_cast<std::size_t>(seconds * rate), 0);
            }
        }
        samples.resize(samples.size() + 480, 0);
        const std::vector<Sound> sounds = sounds_in(samples);
        ASSERT_EQ(sounds.size(), expected.size()) << describe(sounds);
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            EXPECT_NEAR(sounds[i].frequency_hz, expected[i].frequency_hz,
                        expected[i].frequency_hz * 0.01)
                << describe(sounds);
            EXPECT_NEAR(sounds[i].start_s, expected[i].start_s, 0.001) << describe(sounds);
            EXPECT_NEAR(sounds[i].length_s, expected[i].length_s, 0.001) << describe(sounds);
        }
    }
}

struct SpeakerTest : ::testing::Test {
    std::string file =
        ::testing::TempDir() + "axisprobe-speaker-" + std::to_string(::getpid()) + ".raw";
    SpeakerTest() {
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // The disk driver takes samples as fast as the speaker gives them.
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    ~SpeakerTest() override { std::remove(file.c_str()); }

    std::vector<std::int16_t> samples() const { return samples_of(file); }
    static std::vector<std::int16_t> samples_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::int16_t> out(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }

    // Runs the calls on the live devices with the disk driver, between stretches of
    // silence, and gives back the sounds written (and the clock's reading once the audio
    // output has closed).
    std::vector<Sound> sounds_of(const std::function<void(SdlDevices&, LiveClock&)>& calls,
                                 std::int64_t* closed_us = nullptr) {
        {
            SdlRig rig("disk");
            {
                SdlDevices devices(rig.clock, nullptr);
                EXPECT_TRUE(devices.audible());
                // As after an earlier sound, the output runs a while first: a rest opens it.
                devices.tone(0, 1);
                rig.clock.sleep_until(rig.clock.now_us() + 100'000);
                calls(devices, rig.clock);
                rig.clock.sleep_until(rig.clock.now_us() + 100'000);
            }
            if (closed_us != nullptr) {
                *closed_us = rig.clock.now_us();
            }
        }
        return sounds_in(samples());
    }
};

constexpr double tick = tick_seconds;
constexpr double beep_s = static_cast<double>(beep_us) / 1e6;

TEST_F(SpeakerTest, BackToBackTonesAndBeepsFollowEachOtherWithoutAGap) {
    struct Case {
        const char* name;
        std::function<void(SdlDevices&)> calls;
        std::vector<std::pair<double, double>> sounds;  // frequency, seconds
    };
    const std::vector<Case> cases = {
        {"the calibration's two tones",
         [](SdlDevices& d) {
             d.tone(400, 1);
             d.tone(100, 1);
         },
         {{400, tick}, {100, tick}}},
        {"two warning beeps, heard as one long beep",
         [](SdlDevices& d) {
             d.beep();
             d.beep();
         },
         {{beep_hz, 2 * beep_s}}},
        {"a tick and a beep",
         [](SdlDevices& d) {
             d.tone(350, 1);
             d.beep();
         },
         {{350, tick}, {beep_hz, beep_s}}},
        {"three tones",
         [](SdlDevices& d) {
             d.tone(100, 1);
             d.tone(400, 2);
             d.tone(350, 1);
         },
         {{100, tick}, {400, 2 * tick}, {350, tick}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double waited_s = 0;
        const std::vector<Sound> sounds = sounds_of([&](SdlDevices& devices, LiveClock& clock) {
            const std::int64_t start = clock.now_us();
            c.calls(devices);
            waited_s = static_cast<double>(clock.now_us() - start) / 1e6;
        });
        ASSERT_EQ(sounds.size(), c.sounds.size()) << describe(sounds);
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            EXPECT_NEAR(sounds[i].frequency_hz, c.sounds[i].first, c.sounds[i].first * 0.01)
                << describe(sounds);
            EXPECT_NEAR(sounds[i].length_s, c.sounds[i].second, 0.001) << describe(sounds);
            if (i > 0) {
                EXPECT_LT(sounds[i].start_s - sounds[i - 1].end_s(), 0.001) << describe(sounds);
            }
        }
        // Each call after the first waited for the tone before it to end.
        double before_last = -c.sounds.back().second;
        for (const auto& sound : c.sounds) {
            before_last += sound.second;
        }
        EXPECT_GE(waited_s, before_last - 0.001);
    }
}

TEST_F(SpeakerTest, ATonePlaysOnWhileTheProgramGoesOn) {
    std::int64_t returned_us = 0;
    const std::vector<Sound> sounds = sounds_of([&](SdlDevices& devices, LiveClock& clock) {
        const std::int64_t start = clock.now_us();
        devices.tone(350, 10);
        returned_us = clock.now_us() - start;
        clock.sleep_until(start + std::llround(10 * tick * 1e6));
    });
    EXPECT_LT(returned_us, std::llround(5 * tick * 1e6)) << "a tone returns at once";
    ASSERT_EQ(sounds.size(), 1U) << describe(sounds);
    EXPECT_NEAR(sounds[0].frequency_hz, 350, 350 * 0.01);
    EXPECT_NEAR(sounds[0].length_s, 10 * tick, 0.001);
}

TEST_F(SpeakerTest, AToneAskedForLaterFollowsTheSilenceBetween) {
    std::int64_t start_us = 0;
    std::int64_t between_us = 0;
    std::int64_t closed_us = 0;
    const std::vector<Sound> sounds = sounds_of(
        [&](SdlDevices& devices, LiveClock& clock) {
            start_us = clock.now_us();
            devices.tone(400, 1);
            clock.sleep_until(start_us + 200'000);
            between_us = clock.now_us() - start_us;
            devices.tone(100, 1);
        },
        &closed_us);
    ASSERT_EQ(sounds.size(), 2U) << describe(sounds);
    EXPECT_NEAR(sounds[0].frequency_hz, 400, 4);
    EXPECT_NEAR(sounds[1].frequency_hz, 100, 1);
    // The second starts as long after the first as it was asked for, give or take the
    // audio thread's waking.
    EXPECT_NEAR(sounds[1].start_s - sounds[0].start_s, static_cast<double>(between_us) / 1e6, 0.02);
    // From the first tone on, the driver was fed no faster than the clock ran. (Before
    // the output is started, SDL writes silence of its own as fast as the driver takes it.)
    EXPECT_LT(static_cast<double>(samples().size()) / rate - sounds[0].start_s,
              static_cast<double>(closed_us - start_us) / 1e6 + 0.1);
}

// How many threads of this process are SDL's audio threads ("SDLAudioP2" and the like).
int audio_threads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name.rfind("SDLAudio", 0) == 0 ? 1 : 0;
    }
    return count;
}

// Waits for the condition, for ten seconds at most; the instant it held, or -1.
std::int64_t instant_when(const LiveClock& clock, const std::function<bool()>& holds) {
    const std::int64_t give_up = clock.now_us() + 10'000'000;
    while (clock.now_us() < give_up) {
        if (holds()) {
            return clock.now_us();
        }
        clock.sleep_until(clock.now_us() + 1000);
    }
    return -1;
}

TEST_F(SpeakerTest, TheDeviceOpensAtTheFirstSoundAndClosesAfterAQuietSpell) {
    const std::string second_file = file + ".2";
    std::vector<Sound> first_sounds;
    {
        SdlRig rig("disk");
        constexpr std::int64_t quiet_us = 300'000;
        constexpr std::int64_t tone_us = 54'925;
        {
            Speaker speaker(rig.clock, quiet_us);
            // A title screen: no device and no audio thread before the first sound.
            EXPECT_TRUE(speaker.audible());
            EXPECT_FALSE(speaker.device_open());
            EXPECT_EQ(audio_threads(), 0);
            const std::int64_t asked = rig.clock.now_us();
            speaker.play(400, tone_us);
            // Opening the device (and its thread) happens beside the program: the call
            // returns at once. The bound is wide for a loaded machine (5.7 ms seen there)
            // and still below the tone's own length, which a call that waited would take.
            EXPECT_LT(rig.clock.now_us() - asked, 50'000) << "a sound never waits for the device";
            ASSERT_GE(instant_when(rig.clock, [&] { return speaker.device_open(); }), 0);
            // SDL's thread names itself once it runs, which a loaded machine may delay a
            // little past the device's opening.
            EXPECT_GE(instant_when(rig.clock, [&] { return audio_threads() == 1; }), 0);
            const std::int64_t closed =
                instant_when(rig.clock, [&] { return !speaker.device_open(); });
            ASSERT_GE(closed, 0);
            EXPECT_GE(closed - asked, tone_us + quiet_us) << "closed before the quiet spell ended";
            EXPECT_EQ(audio_threads(), 0);
            first_sounds = sounds_in(samples());
            // The next sound opens it again (the disk driver writes a new file then).
            setenv("SDL_DISKAUDIOFILE", second_file.c_str(), 1);
            speaker.play(100, 2 * tone_us);
            speaker.play(350, tone_us);
            ASSERT_GE(instant_when(rig.clock, [&] { return speaker.device_open(); }), 0);
            rig.clock.sleep_until(rig.clock.now_us() + 3 * tone_us + 100'000);
        }
        EXPECT_EQ(audio_threads(), 0);
    }
    const std::vector<Sound> second_sounds = sounds_in(samples_of(second_file));
    std::remove(second_file.c_str());
    ASSERT_EQ(first_sounds.size(), 1U) << describe(first_sounds);
    EXPECT_NEAR(first_sounds[0].frequency_hz, 400, 4);
    EXPECT_NEAR(first_sounds[0].length_s, tick, 0.001);
    ASSERT_EQ(second_sounds.size(), 2U) << describe(second_sounds);
    EXPECT_NEAR(second_sounds[0].frequency_hz, 100, 1);
    EXPECT_NEAR(second_sounds[0].length_s, 2 * tick, 0.001);
    EXPECT_NEAR(second_sounds[1].frequency_hz, 350, 3.5);
    EXPECT_LT(second_sounds[1].start_s - second_sounds[0].end_s(), 0.001)
        << describe(second_sounds);
}

TEST(SilentSpeaker, WithoutAnAudioDeviceTonesKeepTheirTiming) {
    SdlRig rig("no-such-driver");
    SdlDevices devices(rig.clock, nullptr);
    EXPECT_FALSE(devices.audible());
    const std::int64_t start = rig.clock.now_us();
    devices.tone(400, 10);
    EXPECT_LT(rig.clock.now_us() - start, std::llround(5 * tick * 1e6));
    devices.tone(100, 1);  // waits for the ten ticks of the first
    EXPECT_GE(rig.clock.now_us() - start, std::llround(10 * tick * 1e6) - 1);
    devices.beep();
    EXPECT_GE(rig.clock.now_us() - start, std::llround(11 * tick * 1e6) - 1);
}

}  // namespace
}  // namespace axisprobe::sdl
