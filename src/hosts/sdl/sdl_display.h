// The live display: one resizable SDL window titled "AXISPROBE" showing the Screen's
// 640 x 480 picture with its 4:3 shape kept, presented at most once per display refresh.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "machine/display.h"
#include "machine/screen.h"
#include "machine/frame.h"
#include "sdl/live_clock.h"

namespace axisprobe::sdl {

// The window or its renderer could not be made.
class DisplayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlDisplay : public Display {
public:
    // Needs SDL's video subsystem. Presents never wait for the display's refresh: the pace
    // is kept here instead, so a present never holds up a program step.
    explicit SdlDisplay(const LiveClock& clock);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // The screen whose picture this display shows.
    void attach(const Screen& screen) { screen_ = &screen; }

    // A window can show every mode and grid the emulated adapter has.
    bool can_show_mode(Mode mode) override;
    bool can_show_grid(Mode mode, int columns, int rows) override;
    void changed(const Screen& screen, ScreenChange what) override;

    // Cheap enough for every device call: presents when the picture changed (or must be
    // shown again) and a refresh interval has passed since the last present.
    void present_if_due();
    // Whether the screen changed since the last present, and when the next may be.
    bool wants_present() const {
        return screen_ != nullptr && (must_present_ || screen_->change_count() != presented_change_);
    }
    std::int64_t next_present_us() const { return next_present_us_; }
    // Window events that need the picture again or a new scale.
    void window_event(const SDL_WindowEvent& event);
    // A renderer reset loses the texture's content.
    void renderer_reset() { must_present_ = true; }

    // Brings the texture up to date with the screen and draws it into the renderer without
    // presenting (tests read the renderer back here). False when the picture is the one
    // already shown, so that nothing needs presenting.
    bool draw();
    void present();

    // Called after every present, for measurements.
    void after_present(std::function<void()> observer) { after_present_ = std::move(observer); }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::int64_t refresh_interval_us() const { return refresh_interval_us_; }
    std::uint64_t presents() const { return presents_; }
    // The steady instants at which the last present began and ended, and the screen change
    // it showed.
    std::int64_t last_present_start_us() const { return last_present_start_us_; }
    std::int64_t last_present_us() const { return last_present_us_; }
    // How long the last present took, to tell whether one fits into a wait.
    std::int64_t last_present_cost_us() const { return last_present_us_ - last_present_start_us_; }
    std::uint64_t presented_change() const { return presented_change_; }

private:
    void update_scale();
    void update_refresh();

    const LiveClock& clock_;
    const Screen* screen_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    FrameScratch scratch_;
    std::vector<std::uint8_t> shown_;  // the frame in the texture, as colour indices
    std::int64_t refresh_interval_us_ = 16'667;
    std::int64_t last_present_start_us_ = 0;
    std::int64_t last_present_us_ = 0;
    std::int64_t next_present_us_ = 0;
    std::uint64_t presented_change_ = 0;
    std::uint64_t presents_ = 0;
    bool must_present_ = true;
    std::function<void()> after_present_;
};

}  // namespace axisprobe::sdl
