// The page's display: the canvas "screen" showing the Screen's picture at its own pixel
// size. A changed picture asks for one animation frame, in which only the regions that
// changed are redrawn; an unchanged one costs the browser no frames at all.
#pragma once

#include <cstdint>

#include "machine/display.h"
#include "machine/screen.h"
#include "web/canvas_picture.h"

namespace axisprobe::web {

class WebDisplay final : public Display {
public:
    WebDisplay() = default;
    // A frame asked for and not yet come is let go.
    ~WebDisplay() override;
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;

    // The screen whose picture this display shows (and whose changes it takes).
    void attach(Screen& screen) { screen_ = &screen; }

    // The canvas shows every mode and grid the emulated adapter has.
    bool can_show_mode(Mode mode) override;
    bool can_show_grid(Mode mode, int columns, int rows) override;

    // Before the page gives the browser its turn: asks for an animation frame when the
    // screen changed since the last one.
    void before_yield();
    // The animation frame: the canvas gets what changed since the last one.
    void frame();
    // No more frames; the canvas is cleared and the page shows its closing message.
    void end();

    std::uint64_t presents() const { return presents_; }

private:
    bool picture_changed() const {
        return screen_ != nullptr && (!presented_once_ || screen_->has_changes());
    }

    Screen* screen_ = nullptr;
    CanvasPicture picture_;
    std::uint64_t presents_ = 0;
    bool presented_once_ = false;
    bool frame_asked_ = false;
    bool ended_ = false;
};

}  // namespace axisprobe::web
