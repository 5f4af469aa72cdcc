// The page's display: animation frames asked for on change, and the canvas presents.
#include "web/web_display.h"

#include <emscripten.h>

#include "web/browser.h"

// Called in the animation frame the display asked for.
extern "C" EMSCRIPTEN_KEEPALIVE void axisprobe_frame(void* display) {
    static_cast<axisprobe::web::WebDisplay*>(display)->frame();
}

namespace axisprobe::web {

namespace {

// clang-format off
// A frame comes back only to the display that is still the page's.
EM_JS(void, js_ask_frame, (void* display), {
    Module.axisprobeDisplay = display;
    requestAnimationFrame(function() {
        if (Module.axisprobeDisplay === display) Module._axisprobe_frame(display);
    });
});

EM_JS(void, js_let_frames_go, (), {
    Module.axisprobeDisplay = null;
});
// clang-format on

}  // namespace

WebDisplay::~WebDisplay() { js_let_frames_go(); }

bool WebDisplay::can_show_mode(Mode /*mode*/) { return true; }

bool WebDisplay::can_show_grid(Mode /*mode*/, int /*columns*/, int /*rows*/) { return true; }

void WebDisplay::before_yield() {
    if (!ended_ && !frame_asked_ && picture_changed()) {
        frame_asked_ = true;
        js_ask_frame(this);
    }
}

void WebDisplay::frame() {
    frame_asked_ = false;
    if (ended_ || !picture_changed()) {
        return;
    }
    presented_once_ = true;
    const ChangedRegions& regions = picture_.update(*screen_);
    for (const Region& region : regions) {
        browser::put_picture(picture_.rgba(), picture_.width(), picture_.height(), region.x,
                             region.y, region.width, region.height);
    }
    if (!regions.empty()) {
        ++presents_;
    }
}

void WebDisplay::end() {
    ended_ = true;
    js_let_frames_go();
    browser::show_end();
}

}  // namespace axisprobe::web
