// The speaker: square-wave tones through SDL audio, one after another. Without an audio
// device the tones are silent and keep the same timing.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "sdl/live_clock.h"

namespace axisprobe::sdl {

class Speaker {
public:
    static constexpr int sample_rate = 48000;

    // Opens SDL's default audio output; a failure leaves the speaker silent.
    explicit Speaker(const LiveClock& clock);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Waits until the tone still sounding has ended, starts this one and returns.
    void tone(int frequency_hz, double seconds);
    // Waits until no tone is sounding.
    void wait_quiet() const;

    bool audible() const { return device_ != 0; }
    // The steady instant at which the last tone ends.

private:
    struct Note {
        double frequency_hz = 0;
        std::int64_t samples = 0;
    };

    static void SDLCALL fill(void* speaker, Uint8* stream, int length);
    void fill(Sint16* samples, int count);

    const LiveClock& clock_;
    bool audio_started_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::int64_t sounding_until_us_ = 0;

    // Shared with the audio thread, under the device's lock: notes waiting in order.
    // Tones start only after the previous one has ended, so a few places are plenty; a
    // note finding them full is dropped rather than waited for.
    std::array<Note, 8> notes_{};
    int first_note_ = 0;
    int note_count_ = 0;
    double phase_ = 0;  // of the note at the front, in cycles
};

}  // namespace axisprobe::sdl
