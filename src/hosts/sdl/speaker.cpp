// The speaker: a square-wave generator fed to SDL audio, and the keeper that opens the
// audio device when there is something to sound and closes it after a quiet spell.
//
// The samples handed to SDL form one stream. A tone asked for while the last one still
// sounds is put right after it in the stream; one asked for in silence starts at the next
// sample handed out. Silence is handed out no further ahead of the clock than a short
// lead: a driver that takes samples as fast as it can (the disk writer) then still finds
// the next tone in place when the one before ends, and a sound card, which asks only a
// buffer or two ahead, is never kept waiting. While the device is closed the stream
// stands still; the tones asked for meanwhile wait in it for the device to open.
#include "sdl/speaker.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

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

    Output(const LiveClock& c, std::int64_t quiet_us)
        : clock(c), quiet_close_us(quiet_us), mark_us(c.now_us()) {}
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void add(int frequency_hz, std::int64_t samples);
    static void SDLCALL fill(void* output, Uint8* stream, int length);
    void fill(Sint16* samples, int count);
    // The keeper thread: opens the device while a sound is due and closes it once the
    // quiet spell after the last one has passed.
    void keep();
    SDL_AudioDeviceID open_device();

    // The instant on the clock that the stream's sample at pos stands for.
    std::int64_t time_at(std::int64_t pos) const { return mark_us + samples_to_us(pos - mark_pos); }

    const LiveClock& clock;
    const std::int64_t quiet_close_us;

    // Shared with the audio thread and the keeper, under the lock.
    mutable std::mutex lock;
    std::condition_variable changed;      // a note came, or the device is closing
    std::condition_variable keeper_wake;  // a note came, or the speaker is going
    std::thread keeper;
    SDL_AudioDeviceID device = 0;
    bool closing = false;   // the device is being closed: its last requests get silence
    bool failed = false;    // the device could not be opened: silent from then on
    bool stopping = false;  // the speaker is going
    std::int64_t keep_open_until_us = 0;
    std::int64_t handed_out = 0;  // samples of the stream given to SDL so far
    // The notes not yet handed out in full, each starting where the one before ends. Tones
    // wait for the one before to end, so a few places are plenty; a note finding them full
    // is dropped rather than waited for.
    std::array<Note, 8> notes{};
    int first_note = 0;
    int note_count = 0;
    std::int64_t notes_end = 0;  // the stream position at which the last note ends
    // A stream position and the instant it stands for: the end of the last note, or the
    // speaker's start.
    std::int64_t mark_pos = 0;
    std::int64_t mark_us = 0;
};

Speaker::Output::~Output() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    keeper_wake.notify_all();
    if (keeper.joinable()) {
        keeper.join();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::Output::add(int frequency_hz, std::int64_t samples) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (failed || note_count == static_cast<int>(notes.size())) {
            return;
        }
        const std::int64_t now_us = clock.now_us();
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
        keep_open_until_us = std::max(keep_open_until_us, mark_us + quiet_close_us);
        if (!keeper.joinable()) {
            keeper = std::thread([this] { keep(); });
        }
    }
    changed.notify_all();
    keeper_wake.notify_all();
}

SDL_AudioDeviceID Speaker::Output::open_device() {
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Output::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

void Speaker::Output::keep() {
    std::unique_lock<std::mutex> guard(lock);
    while (!stopping) {
        if (clock.now_us() >= keep_open_until_us) {
            keeper_wake.wait(guard);
            continue;
        }
        // SDL's calls on the device wait for its audio thread, which takes the lock in
        // fill: they are made without it.
        guard.unlock();
        const SDL_AudioDeviceID opened = open_device();
        if (opened != 0) {
            SDL_PauseAudioDevice(opened, 0);
        }
        guard.lock();
        if (opened == 0) {
            failed = true;
            note_count = 0;
            return;
        }
        device = opened;
        for (;;) {
            const std::int64_t now_us = clock.now_us();
            if (stopping || now_us >= keep_open_until_us) {
                break;
            }
            keeper_wake.wait_for(guard, std::chrono::microseconds(keep_open_until_us - now_us));
        }
        closing = true;
        guard.unlock();
        changed.notify_all();
        SDL_CloseAudioDevice(opened);
        guard.lock();
        closing = false;
        device = 0;
    }
}

void SDLCALL Speaker::Output::fill(void* output, Uint8* stream, int length) {
    static_cast<Output*>(output)->fill(reinterpret_cast<Sint16*>(stream),
                                       length / static_cast<int>(sizeof(Sint16)));
}

void Speaker::Output::fill(Sint16* samples, int count) {
    std::unique_lock<std::mutex> guard(lock);
    int i = 0;
    while (i < count) {
        // A closing device gets silence at the clock's pace until SDL has stopped asking;
        // a note that came meanwhile waits for the next opening.
        if (note_count > 0 && !closing) {
            Note& note = notes[static_cast<std::size_t>(first_note)];
            const int n =
                static_cast<int>(std::min<std::int64_t>(count - i, note.samples - note.played));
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

Speaker::Speaker(const LiveClock& clock, std::int64_t quiet_close_us) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        output_ = std::make_unique<Output>(clock, quiet_close_us);  // quits the subsystem
    }
}

Speaker::~Speaker() = default;

void Speaker::play(int frequency_hz, std::int64_t duration_us) {
    if (output_ != nullptr) {
        output_->add(std::max(frequency_hz, 0),
                     (std::max<std::int64_t>(duration_us, 0) * sample_rate + 500'000) / 1'000'000);
    }
}

bool Speaker::audible() const {
    if (output_ == nullptr) {
        return false;
    }
    const std::lock_guard<std::mutex> guard(output_->lock);
    return !output_->failed;
}

bool Speaker::device_open() const {
    if (output_ == nullptr) {
        return false;
    }
    const std::lock_guard<std::mutex> guard(output_->lock);
    return output_->device != 0;
}

}  // namespace axisprobe::sdl
