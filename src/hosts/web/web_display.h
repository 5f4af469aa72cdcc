// The page's display: the canvas "screen" showing the Screen's picture at its own pixel
// size, or scaled down to the size it is shown at when that is below 640 x 480 device
// pixels. New pixels ask for one animation frame, in which only the regions that changed
// are redrawn; an unchanged picture costs the browser no frames at all, and a change of
// the quiet cells alone (the rate read-out) waits for its turn, four times a second.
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

    // Before the page gives the browser its turn: takes the screen's changes into the
    // canvas picture when they are due (a change of the quiet cells alone waits, and a
    // timer brings it back when its turn comes) and asks for an animation frame when
    // there are new pixels to put on the canvas.
    void before_yield();
    // The animation frame: the canvas gets the new pixels taken since the last one.
    void frame();
    // The timer asked for a change that had to wait.
    void due();
    // The canvas is now shown at width x height device pixels.
    void shown_at(int width, int height);
    // No more frames; the canvas is cleared and the page shows its closing message.
    void end();

    std::uint64_t presents() const { return presents_; }

private:
    void take_changes();

    Screen* screen_ = nullptr;
    CanvasPicture picture_;
    PresentPace pace_;
    ChangedRegions to_put_;  // regions of the picture taken and not yet on the canvas
    std::uint64_t presents_ = 0;
    bool must_take_ = true;  // the whole picture, the first time and at a new size
    bool frame_asked_ = false;
    bool timer_asked_ = false;
    bool ended_ = false;
};

}  // namespace axisprobe::web
