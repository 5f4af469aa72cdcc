// The speaker: a square-wave generator fed to SDL audio, and the tone timing.
#include "sdl/speaker.h"

#include <algorithm>
#include <cmath>

namespace axisprobe::sdl {

namespace {
constexpr Sint16 amplitude = 6000;
}

Speaker::Speaker(const LiveClock& clock) : clock_(clock) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    audio_started_ = true;
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Speaker::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
    }
}

Speaker::~Speaker() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (audio_started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void Speaker::wait_quiet() const {
    if (clock_.now_us() < sounding_until_us_) {
        clock_.sleep_until(sounding_until_us_);
    }
}

void Speaker::tone(int frequency_hz, double seconds) {
    wait_quiet();
    seconds = std::max(seconds, 0.0);
    sounding_until_us_ = clock_.now_us() + std::llround(seconds * 1e6);
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    if (note_count_ < static_cast<int>(notes_.size())) {
        Note& note = notes_[static_cast<std::size_t>((first_note_ + note_count_) %
                                                     static_cast<int>(notes_.size()))];
        note.frequency_hz = std::max(frequency_hz, 0);
        note.samples = std::llround(seconds * sample_rate);
        if (note_count_ == 0) {
            phase_ = 0;
        }
        ++note_count_;
    }
    SDL_UnlockAudioDevice(device_);
}

void SDLCALL Speaker::fill(void* speaker, Uint8* stream, int length) {
    static_cast<Speaker*>(speaker)->fill(reinterpret_cast<Sint16*>(stream),
                                         length / static_cast<int>(sizeof(Sint16)));
}

void Speaker::fill(Sint16* samples, int count) {
    int i = 0;
    while (i < count) {
        if (note_count_ == 0) {
            std::fill(samples + i, samples + count, Sint16{0});
            return;
        }
        Note& note = notes_[static_cast<std::size_t>(first_note_)];
        const double step = note.frequency_hz / sample_rate;
        for (; i < count && note.samples > 0; ++i, --note.samples) {
            // A frequency of 0 is a rest.
            samples[i] = step == 0 ? Sint16{0} : (phase_ < 0.5 ? amplitude : -amplitude);
            phase_ += step;
            phase_ -= std::floor(phase_);
        }
        if (note.samples == 0) {
            first_note_ = (first_note_ + 1) % static_cast<int>(notes_.size());
            --note_count_;
            phase_ = 0;
        }
    }
}

}  // namespace axisprobe::sdl
