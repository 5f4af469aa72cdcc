// The speaker: square-wave tones through SDL audio, one after another, a tone asked for
// while another sounds following it without a gap. Without an audio device the tones are
// silent and keep the same timing.
#pragma once

#include <cstdint>
#include <memory>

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

    // If a tone is still sounding, this one is set to start the moment it ends and the
    // call waits until then; otherwise it starts now. Returns without waiting for it.
    void tone(int frequency_hz, double seconds);

    bool audible() const { return output_ != nullptr; }

private:
    struct Output;  // the audio device and the stream of samples it is fed

    const LiveClock& clock_;
    std::unique_ptr<Output> output_;
    std::int64_t sounding_until_us_ = 0;  // the steady instant at which the last tone ends
};

}  // namespace axisprobe::sdl
