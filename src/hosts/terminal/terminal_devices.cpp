// The devices beside the text-only display.
#include "terminal/terminal_devices.h"

namespace axisprobe::terminal {

KeyString TerminalDevices::poll_key() { throw ProgramEnd{}; }

std::int16_t TerminalDevices::read_axis(int /*axis*/) { return 0; }

std::int16_t TerminalDevices::button_down(Button /*button*/) { return 0; }

std::int16_t TerminalDevices::button_latched(Button /*button*/) { return 0; }

// A terminal only ever shows the display-requirement message, which reads no clock.
float TerminalDevices::seconds_since_midnight() { return 0.0F; }

void TerminalDevices::tone(int /*frequency_hz*/, float /*duration_ticks*/) {}

void TerminalDevices::beep() {}

}  // namespace axisprobe::terminal
