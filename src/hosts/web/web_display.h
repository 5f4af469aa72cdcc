// The page's display: the canvas "screen" showing the Screen's picture at its own pixel
// size, brought up to date once per animation frame, and only in the region that changed.
#pragma once

#include <cstdint>

#include "machine/display.h"
#include "machine/screen.h"
#include "web/canvas_picture.h"

namespace axisprobe::web {

class WebDisplay final : public Display {
public:
    // Presents on every animation frame from now until end() or destruction.
    WebDisplay();
    ~WebDisplay() override;
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;

    void attach(const Screen& screen) { screen_ = &screen; }

    // The canvas shows every mode and grid the emulated adapter has.
    bool can_show_mode(Mode mode) override;
    bool can_show_grid(Mode mode, int columns, int rows) override;

    // An animation frame: the canvas gets what changed since the last one. False once the
    // display has ended.
    bool frame();
    // No more frames; the canvas is cleared and the page shows its closing message.
    void end();

    std::uint64_t presents() const { return presents_; }

private:
    const Screen* screen_ = nullptr;
    CanvasPicture picture_;
    std::uint64_t presented_change_ = 0;
    std::uint64_t presents_ = 0;
    bool presented_once_ = false;
    bool ended_ = false;
};

}  // namespace axisprobe::web
