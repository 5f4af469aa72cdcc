// The live display: one resizable SDL window, its title "AXISPROBE" first, showing the
// Screen's 640 x 480 picture with its 4:3 shape kept (below its own size by area
// averaging), presented at most once per display refresh and only where the picture
// changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/changed_regions.h"
#include "machine/display.h"
#include "machine/frame.h"
#include "machine/scale_down.h"
#include "machine/screen.h"
#include "sdl/live_clock.h"

// SDL's own types, declared here so that this header needs no SDL header.
struct SDL_Window;
struct SDL_Surface;
struct SDL_WindowEvent;

namespace axisprobe::sdl {

// The window could not be made.
class DisplayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the picture lies in a window of a given size: at the size picture_size_in gives
// (machine/picture_fit.h), in the middle, with black borders around it. From 640 x 480 up each window pixel shows its
// nearest frame pixel (sharp, no frame pixel lost); below it, the frame is scaled down by
// area averaging, which loses no row or column of a glyph either.
struct PictureLayout {
    int x = 0;
    int y = 0;
    int width = frame_width;
    int height = frame_height;

    static PictureLayout for_window(int window_width, int window_height);
    bool below_frame_size() const { return width < frame_width || height < frame_height; }
    // The window pixels that show a region of the frame (nearest frame pixel to each).
    Region window_region(const Region& frame_region) const;
};

class SdlDisplay : public Display {
public:
    // Needs SDL's video subsystem. Draws into the window's own surface, scaled here, and
    // sends the X server (or whatever shows the window) only the rectangles that changed;
    // presenting never waits for the display's refresh, the pace is kept here instead.
    explicit SdlDisplay(const LiveClock& clock);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // The screen whose picture this display shows; it takes the screen's changes.
    void attach(Screen& screen) {
        screen_ = &screen;
        must_redraw_ = true;
    }

    // A window can show every mode and grid the emulated adapter has.
    bool can_show_mode(Mode mode) override;
    bool can_show_grid(Mode mode, int columns, int rows) override;
    void changed(const Screen& screen, ScreenChange what) override;

    // Cheap enough for every device call: presents when the picture changed (or must be
    // shown again) and a refresh interval has passed since the last present.
    void present_if_due();
    // Whether there is something to present, and when the next present may be.
    bool wants_present() const {
        return screen_ != nullptr && (must_redraw_ || must_resend_ || screen_->has_changes());
    }
    std::int64_t next_present_us() const { return next_present_us_; }
    // Window events that need the picture again or a new scale.
    void window_event(const SDL_WindowEvent& event);
    // Whatever showed the window lost its picture: it is drawn again whole.
    void renderer_reset() { must_redraw_ = true; }

    // Brings the window's surface up to date with the screen, without presenting (tests
    // read the surface back here). False when the window already shows the picture, so
    // that nothing needs presenting.
    bool draw();
    // Sends what draw() changed to the window.
    void present();

    // Called after every present, for measurements.
    void after_present(std::function<void()> observer) { after_present_ = std::move(observer); }

    // The window's title, "AXISPROBE" until it is given another (which says what the
    // program uses, after the program's name).
    void set_title(std::string_view title);
    std::string title() const;

    SDL_Window* window() const { return window_; }
    // The window's surface as last drawn (null before the first draw).
    SDL_Surface* surface() const { return surface_; }
    PictureLayout layout() const { return layout_; }
    std::int64_t refresh_interval_us() const { return refresh_interval_us_; }
    std::uint64_t presents() const { return presents_; }
    // The window pixels the last present sent.
    std::uint64_t pixels_sent() const { return pixels_sent_; }
    // The steady instants at which the last present began and ended.
    std::int64_t last_present_start_us() const { return last_present_start_us_; }
    std::int64_t last_present_us() const { return last_present_us_; }
    // How long the last present took, to tell whether one fits into a wait.
    std::int64_t last_present_cost_us() const { return last_present_us_ - last_present_start_us_; }

private:
    bool take_surface();
    void update_refresh();
    // Scales a region of the frame into the surface and notes the window rectangle to send.
    void paint(const std::uint8_t* frame, const Region& frame_region);
    void paint_scaled_down(const std::uint8_t* frame, const Region& frame_region);
    void send(const Region& window_region);

    const LiveClock& clock_;
    Screen* screen_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    PictureLayout layout_;
    std::vector<int> source_column_;           // frame column of each picture column
    std::optional<ScaleDown> scale_down_;      // below the frame's size
    std::vector<std::uint32_t> scaled_;        // a region scaled down, 0xRRGGBB
    std::array<std::uint32_t, 16> colours_{};  // the palette in the surface's format
    FrameScratch scratch_;
    std::vector<std::uint8_t> shown_;  // the frame the window shows, as colour indices
    ChangedRegions to_send_;           // window rectangles drawn but not yet presented
    std::int64_t refresh_interval_us_ = 16'667;
    std::int64_t last_present_start_us_ = 0;
    std::int64_t last_present_us_ = 0;
    std::int64_t next_present_us_ = 0;
    std::uint64_t presents_ = 0;
    std::uint64_t pixels_sent_ = 0;
    bool must_redraw_ = true;   // the whole window is drawn again
    bool must_resend_ = false;  // the whole window is sent again as it stands
    std::function<void()> after_present_;
};

}  // namespace axisprobe::sdl
