// The devices beside the text-only display.
#include "platform/terminal/terminal_devices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace axisprobe::terminal {

// Stands in for keyboard, joystick and speaker where there is only text output: the first key poll
// ends the run by throwing ProgramEnd, axes and buttons read 0, and sounds do nothing. Only the
// clock gives real values.
KeyString TerminalDevices::poll_key() { throw ProgramEnd{}; }

std::int16_t TerminalDevices::read_axis(int /*axis*/) { return 0; }

std::int16_t TerminalDevices::button_down(Button /*button*/) { return 0; }

std::int16_t TerminalDevices::button_latched(Button /*button*/) { return 0; }

float TerminalDevices::seconds_since_midnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same now as the whole seconds, so the two parts agree; 987 ms gives 98.
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(
                                now.time_since_epoch()).count() % 1000 / 10;
    // A leap second, 60, counts as 59, which keeps the result below 86,400.
    const long whole = local.tm_hour * 3600L + local.tm_min * 60L + std::min(local.tm_sec, 59);
    return static_cast<float>(whole) + static_cast<float>(hundredths) / 100.0F;
}

void TerminalDevices::tone(int /*frequency_hz*/, float /*duration_ticks*/) {}

void TerminalDevices::beep() {}

}  // namespace axisprobe::terminal
