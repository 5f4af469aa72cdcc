// The page's display: the canvas "screen" showing the Screen's picture at its own pixel
// size, or scaled down to the size it is shown at when that is below 640 x 480 device
// pixels. A changed picture asks for one animation frame, in which only the regions that
// changed are redrawn; an unchanged one costs the browser no frames at all, and a change
// of the quiet cells alone (the rate read-out) waits for its turn a few times a second.
#pragma once

#include <cstdint>

#include "machine/display.h"
#include "machine/screen.h"
#include "web/canvas_picture.h"
#include "web/present_pace.h"

namespace axisprobe::web {

class WebDisplay final : public Display {
public:
    // Watches the size the canvas is shown at from now on.
    WebDisplay();
    // A frame asked for and not yet come is let go, and the size no longer watched.
    ~WebDisplay() override;
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;

    // The screen whose picture this display shows (and whose changes it takes).
    void attach(Screen& screen) { screen_ = &screen; }
    // Cells whose changes alone are presented at most every PresentPace::quiet_interval_us.
    void set_quiet_cells(const QuietCells& cells) { pace_.set_quiet_cells(cells); }

    // The canvas shows every mode and grid the emulated adapter has.
    bool can_show_mode(Mode mode) override;
    bool can_show_grid(Mode mode, int columns, int rows) override;

    // Before the page gives the browser its turn: asks for an animation frame when the
    // screen changed since the last one (later, when only the quiet cells did).
    void before_yield();
    // The animation frame: the canvas gets what changed since the last one.
    void frame();
    // The canvas is now shown at width x height device pixels.
    void shown_at(int width, int height);
    // No more frames; the canvas is cleared and the page shows its closing message.
    void end();

    std::uint64_t presents() const { return presents_; }

private:
    enum class Asked : std::uint8_t { none, next_frame, later };

    bool picture_changed() const {
        return screen_ != nullptr && (must_present_ || screen_->has_changes());
    }
    // How long the changes may wait before they are presented (0: the next frame).
    std::int64_t wait_us() const;

    Screen* screen_ = nullptr;
    CanvasPicture picture_;
    PresentPace pace_;
    std::uint64_t presents_ = 0;
    bool must_present_ = true;  // the whole picture, the first time and at a new size
    Asked asked_ = Asked::none;
    bool ended_ = false;
};

}  // namespace axisprobe::web
