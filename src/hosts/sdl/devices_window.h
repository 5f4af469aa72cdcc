// The devices window: a second window beside the monitor's, showing the device in use
// with every control, its report rate and each axis's resolution, and running its motors
// from its keys. It follows the stream it is told, is drawn only when what it shows
// changed, and closing it leaves the monitor running.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/device_meter.h"
#include "machine/image.h"
#include "machine/key_string.h"
#include "machine/rumble.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_WindowEvent;

namespace axisprobe::sdl {

class JoystickA;

class DevicesWindow {
public:
    // Needs SDL's video subsystem; throws DisplayUnavailable when the window cannot be made.
    // The stick's motors are run from the window's keys. It opens beside the monitor's
    // window where the screen has room (null: where the system puts it).
    DevicesWindow(JoystickA& stick, SDL_Window* beside);
    ~DevicesWindow();
    DevicesWindow(const DevicesWindow&) = delete;
    DevicesWindow& operator=(const DevicesWindow&) = delete;

    std::uint32_t window_id() const;
    SDL_Window* window() const { return window_; }
    // The stream's watcher: what the window shows.
    DeviceMeter& meter() { return meter_; }
    const DeviceMeter& meter() const { return meter_; }

    // A key pressed in the window: the motors' keys run them; any other does nothing.
    void key(KeyString key, std::int64_t now_us);
    void window_event(const SDL_WindowEvent& event);
    // Cheap at every device call: hands the motors a run that falls due, and draws and
    // presents the picture when what it shows changed, at most once a refresh interval,
    // sending only the rows and columns that changed.
    void present_if_due(std::int64_t now_us);

    // What the motors do now in words (empty: nothing runs, nothing told).
    std::string rumble_line(std::int64_t now_us) const { return rumble_.line(now_us); }
    // The picture the window shows now, as colour indices.
    const Image& shown() const { return shown_; }
    std::uint64_t presents() const { return presents_; }

    // Thirty pictures a second at most: enough to watch a control move, and each costs
    // about a millisecond of the X server's time and the program's (bench/README.md).
    static constexpr std::int64_t refresh_interval_us = 33'333;

private:
    void stop_motors();

    JoystickA& stick_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* indexed_ = nullptr;  // the picture's colour indices with the palette
    DeviceMeter meter_;
    RumbleSequence rumble_;
    Image shown_;
    std::uint64_t drawn_changes_ = ~0ULL;
    std::int64_t line_change_us_ = -1;  // the motors' line is drawn again then
    std::int64_t next_present_us_ = 0;
    bool must_resend_ = true;
    std::uint64_t presents_ = 0;
};

}  // namespace axisprobe::sdl
