// The speaker: square waves through SDL audio, one after another, a tone queued while
// another sounds following it without a gap. The audio device is opened at the first
// sound, off the program's thread, and closed after a quiet spell, so no audio thread
// runs while nothing sounds (a title or exit screen left alone). Without an audio device
// the tones are silent; their timing is the live device rules'.
#pragma once

#include <cstdint>
#include <memory>

#include "sdl/live_clock.h"

namespace axisprobe::sdl {

class Speaker {
public:
    static constexpr int sample_rate = 48000;
    // How long the device stays open after the last sound has ended: a calibration's
    // tones and a help viewer's beeps come closer together than this.
    static constexpr std::int64_t quiet_spell_us = 3'000'000;

    // Starts SDL's audio subsystem; a failure leaves the speaker silent.
    explicit Speaker(const LiveClock& clock, std::int64_t quiet_close_us = quiet_spell_us);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // A square wave of frequency_hz (0: a rest) for duration_us: right after what is
    // queued while that still sounds, else from now. Returns at once; a closed device is
    // opened meanwhile, and the wave starts as soon as it is open.
    void play(int frequency_hz, std::int64_t duration_us);

    // False when there is no audio output (none to start, or its opening failed).
    bool audible() const;
    // Whether the audio device is open now.
    bool device_open() const;

private:
    struct Output;  // the audio device, the stream of samples it is fed and its keeper

    std::unique_ptr<Output> output_;
};

}  // namespace axisprobe::sdl
