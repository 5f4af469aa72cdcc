// The speaker through SDL's disk audio driver: the samples written are the square waves
// asked for, one after the other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/clock_tick.h"
#include "sdl/sdl_devices.h"
#include "sdl_rig.h"

namespace axisprobe::sdl {
namespace {

using testing::SdlRig;

// A run of non-silent samples in the audio file.
struct Sound {
    double start_s = 0;
    double length_s = 0;
    double frequency_hz = 0;  // from the rising zero crossings
};

std::vector<Sound> sounds_in(const std::vector<std::int16_t>& samples) {
    std::vector<Sound> sounds;
    const double rate = Speaker::sample_rate;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::vector<std::size_t> rising;
        for (; i < samples.size() && samples[i] != 0; ++i) {
            if (i > start && samples[i - 1] < 0 && samples[i] > 0) {
                rising.push_back(i);
            }
        }
        Sound sound{static_cast<double>(start) / rate, static_cast<double>(i - start) / rate, 0};
        if (rising.size() >= 2) {
            sound.frequency_hz = static_cast<double>(rising.size() - 1) * rate /
                                 static_cast<double>(rising.back() - rising.front());
        }
        sounds.push_back(sound);
    }
    return sounds;
}

struct SpeakerTest : ::testing::Test {
    std::string file = ::testing::TempDir() + "axisprobe-speaker-" +
                       std::to_string(::getpid()) + ".raw";
    SpeakerTest() { setenv("SDL_DISKAUDIOFILE", file.c_str(), 1); }
    ~SpeakerTest() override { std::remove(file.c_str()); }

    std::vector<std::int16_t> samples() const {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::int16_t> out(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }
};

TEST_F(SpeakerTest, ATickOf350HzAndABeepAreWrittenOneAfterTheOther) {
    {
        SdlRig rig("disk");
        SdlDevices devices(rig.clock, nullptr);
        ASSERT_TRUE(devices.audible());
        const std::int64_t start = rig.clock.now_us();
        devices.tone(350, 1);
        EXPECT_LT(rig.clock.now_us() - start, 5'000) << "a tone returns at once";
        devices.beep();
        // The beep waited for the tone to end.
        EXPECT_GE(rig.clock.now_us() - start, std::llround(tick_seconds * 1e6) - 1);
        rig.clock.sleep_until(rig.clock.now_us() + 400'000);
    }
    const std::vector<Sound> sounds = sounds_in(samples());
    ASSERT_EQ(sounds.size(), 2U);
    EXPECT_NEAR(sounds[0].frequency_hz, 350, 350 * 0.02);
    EXPECT_NEAR(sounds[0].length_s, tick_seconds, 0.001);
    EXPECT_NEAR(sounds[1].frequency_hz, 800, 800 * 0.02);
    EXPECT_NEAR(sounds[1].length_s, 0.25, 0.001);
    // Back to back, give or take the audio buffer's timing.
    EXPECT_NEAR(sounds[1].start_s - sounds[0].start_s, tick_seconds, 0.03);
}

TEST(SilentSpeaker, WithoutAnAudioDeviceTonesKeepTheirTiming) {
    SdlRig rig("no-such-driver");
    SdlDevices devices(rig.clock, nullptr);
    EXPECT_FALSE(devices.audible());
    const std::int64_t start = rig.clock.now_us();
    devices.tone(400, 2);
    EXPECT_LT(rig.clock.now_us() - start, 5'000);
    devices.tone(100, 1);  // waits for the two ticks of the first
    EXPECT_GE(rig.clock.now_us() - start, std::llround(2 * tick_seconds * 1e6) - 1);
    devices.beep();
    EXPECT_GE(rig.clock.now_us() - start, std::llround(3 * tick_seconds * 1e6) - 1);
}

}  // namespace
}  // namespace axisprobe::sdl
