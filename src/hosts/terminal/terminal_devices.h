// The devices beside the text-only display: no keyboard, stick or speaker, the real clock.
#pragma once

#include "machine/devices.h"

namespace axisprobe::terminal {

// Only the display-requirement path runs on this platform, and it waits for nothing. A key
// wait would never end without a keyboard, so polling for a key ends the run instead.
class TerminalDevices : public Devices {
public:
    KeyString poll_key() override;
    std::int16_t read_axis(int axis) override;
    std::int16_t button_down(Button button) override;
    std::int16_t button_latched(Button button) override;
    float seconds_since_midnight() override;
    void tone(int frequency_hz, float duration_ticks) override;
    void beep() override;
};

}  // namespace axisprobe::terminal
