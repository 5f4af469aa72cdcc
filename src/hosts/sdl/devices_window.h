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
    // Cheap at every device call: hands the motors a run that falls due.
    void run_motors(std::int64_t now_us);
    // Whether what the window shows changed and a refresh interval has passed since the
    // last present; and whether such a present has waited most_wait_us already.
    bool wants_present(std::int64_t now_us);
    bool overdue(std::int64_t now_us);
    // The motors' runs, then the picture drawn and presented when wanted, sending only the
    // rows and columns that changed.
    void present_if_due(std::int64_t now_us);

    // The host presents in time the program only waits; a present that found no such
    // time is made at a device call after this long.
    static constexpr std::int64_t most_wait_us = 50'000;

    // What the motors do now in words (empty: nothing runs, nothing told).
    std::string rumble_line(std::int64_t now_us) const { return rumble_.line(now_us); }
    // The picture the window shows now, as colour indices.
    const Image& shown() const { return shown_; }
    std::uint64_t presents() const { return presents_; }

    // Sixty pictures a second at most, as a display refreshes; a picture with every
    // control moved costs some 0.15 ms (bench/README.md).
    static constexpr std::int64_t refresh_interval_us = 16'667;

private:
    void stop_motors();
    void present(std::int64_t now_us);

    JoystickA& stick_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* indexed_ = nullptr;  // the picture's colour indices with the palette
    DeviceMeter meter_;
    RumbleSequence rumble_;
    Image shown_;
    std::uint64_t drawn_changes_ = ~0ULL;
    std::int64_t line_change_us_ = -1;  // the motors' line is drawn again then
    std::int64_t next_present_us_ = 0;
    std::int64_t waiting_since_us_ = -1;  // a change waits to be shown since then
    bool must_resend_ = true;
    std::uint64_t presents_ = 0;
};

}  // namespace axisprobe::sdl
