// The speaker: a square-wave generator fed to SDL audio, and the tone timing.
//
// The samples handed to SDL form one stream. A tone asked for while the last one still
// sounds is put right after it in the stream; one asked for in silence starts at the next
// sample handed out. Silence is handed out no further ahead of the clock than a short
// lead: a driver that takes samples as fast as it can (the disk writer) then still finds
// the next tone in place when the one before ends, and a sound card, which asks only a
// buffer or two ahead, is never kept waiting.
#include "sdl/speaker.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace axisprobe::sdl {

namespace {

constexpr Sint16 amplitude = 6000;
// How far ahead of the clock silence is handed out: more than a sound card asks ahead.
constexpr std::int64_t lead_us = 50'000;
// The least silence worth waking the audio thread for: a millisecond.
constexpr std::int64_t least_silence = Speaker::sample_rate / 1000;

std::int64_t samples_to_us(std::int64_t samples) {
    return samples * 1'000'000 / Speaker::sample_rate;
}

}  // namespace

struct Speaker::Output {
    struct Note {
        std::int64_t frequency_hz = 0;  // 0 is a rest
        std::int64_t samples = 0;
        std::int64_t played = 0;
    };

    explicit Output(const LiveClock& c) : clock(c), mark_us(c.now_us()) {}
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void add(int frequency_hz, std::int64_t samples, std::int64_t now_us);
    static void SDLCALL fill(void* output, Uint8* stream, int length);
    void fill(Sint16* samples, int count);

    // The instant on the clock that the stream's sample at pos stands for.
    std::int64_t time_at(std::int64_t pos) const { return mark_us + samples_to_us(pos - mark_pos); }

    const LiveClock& clock;
    SDL_AudioDeviceID device = 0;

    // Shared with the audio thread, under the lock.
    std::mutex lock;
    std::condition_variable changed;  // a note came, or the device is closing
    std::int64_t handed_out = 0;  // samples given to SDL so far
    // The notes not yet handed out in full, each starting where the one before ends. Tones
    // wait for the one before to end, so a few places are plenty; a note finding them full
    // is dropped rather than waited for.
    std::array<Note, 8> notes{};
    int first_note = 0;
    int note_count = 0;
    std::int64_t notes_end = 0;  // the stream position at which the last note ends
    // A stream position and the instant it stands for: the end of the last note, or the
    // device's opening.
    std::int64_t mark_pos = 0;
    std::int64_t mark_us = 0;
};

Speaker::Output::~Output() {
    if (device != 0) {
        {
            // Silence from now on, at the clock's pace, until SDL has stopped asking.
            const std::lock_guard<std::mutex> guard(lock);
            note_count = 0;
            mark_pos = handed_out;
            mark_us = clock.now_us();
        }
        changed.notify_all();
        SDL_CloseAudioDevice(device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::Output::add(int frequency_hz, std::int64_t samples, std::int64_t now_us) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (note_count == static_cast<int>(notes.size())) {
            return;
        }
        // After the last note while that is still being handed out; else at the next
        // sample handed out (which is right after the last note too while the audio thread
        // holds back the silence after a tone still sounding), standing for now at the
        // earliest.
        const bool idle = note_count == 0;
        const std::int64_t start = idle ? handed_out : notes_end;
        const std::int64_t start_us = idle ? std::max(time_at(handed_out), now_us) : mark_us;
        notes[static_cast<std::size_t>((first_note + note_count) %
                                       static_cast<int>(notes.size()))] =
            Note{frequency_hz, samples, 0};
        ++note_count;
        notes_end = start + samples;
        mark_pos = notes_end;
        mark_us = start_us + samples_to_us(samples);
    }
    changed.notify_all();
}

void SDLCALL Speaker::Output::fill(void* output, Uint8* stream, int length) {
    static_cast<Output*>(output)->fill(reinterpret_cast<Sint16*>(stream),
                                       length / static_cast<int>(sizeof(Sint16)));
}

void Speaker::Output::fill(Sint16* samples, int count) {
    std::unique_lock<std::mutex> guard(lock);
    int i = 0;
    while (i < count) {
        if (note_count > 0) {
            Note& note = notes[static_cast<std::size_t>(first_note)];
            const int n = static_cast<int>(
                std::min<std::int64_t>(count - i, note.samples - note.played));
            for (int k = 0; k < n; ++k, ++note.played) {
                // Each half-cycle starts on the first sample at or after its time.
                const bool high = (note.played * 2 * note.frequency_hz / sample_rate) % 2 == 0;
                samples[i + k] =
                    note.frequency_hz == 0 ? Sint16{0} : (high ? amplitude : -amplitude);
            }
            i += n;
            handed_out += n;
            if (note.played == note.samples) {
                first_note = (first_note + 1) % static_cast<int>(notes.size());
                --note_count;
            }
            continue;
        }
        const std::int64_t now_us = clock.now_us();
        const std::int64_t allowed =
            (now_us + lead_us - time_at(handed_out)) * sample_rate / 1'000'000;
        if (allowed > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(count - i, allowed));
            std::fill(samples + i, samples + i + n, Sint16{0});
            i += n;
            handed_out += n;
            continue;
        }
        // Too far ahead of the clock: wait for time to pass or for a tone.
        const std::int64_t wanted = std::min<std::int64_t>(count - i, least_silence);
        const std::int64_t wake_us = time_at(handed_out + wanted) - lead_us;
        changed.wait_for(guard,
                         std::chrono::microseconds(std::max<std::int64_t>(wake_us - now_us, 1)));
    }
}

Speaker::Speaker(const LiveClock& clock) : clock_(clock) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    auto output = std::make_unique<Output>(clock);  // from here on quits the subsystem
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Output::fill;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    output->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output->device == 0) {
        return;
    }
    SDL_PauseAudioDevice(output->device, 0);
    output_ = std::move(output);
}

Speaker::~Speaker() = default;

void Speaker::tone(int frequency_hz, double seconds) {
    seconds = std::max(seconds, 0.0);
    const std::int64_t now_us = clock_.now_us();
    const std::int64_t previous_end_us = sounding_until_us_;
    const bool follows = now_us < previous_end_us;
    sounding_until_us_ = (follows ? previous_end_us : now_us) + std::llround(seconds * 1e6);
    if (output_ != nullptr) {
        output_->add(std::max(frequency_hz, 0), std::llround(seconds * sample_rate), now_us);
    }
    if (follows) {
        clock_.sleep_until(previous_end_us);
    }
}

}  // namespace axisprobe::sdl
