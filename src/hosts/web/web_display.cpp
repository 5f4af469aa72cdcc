// The page's display: the animation-frame loop and the canvas presents.
#include "web/web_display.h"

#include <emscripten.h>

#include "web/browser.h"

// Called by the page's frame loop.
extern "C" EMSCRIPTEN_KEEPALIVE int axisprobe_frame(void* display) {
    return static_cast<axisprobe::web::WebDisplay*>(display)->frame() ? 1 : 0;
}

namespace axisprobe::web {

namespace {

// clang-format off
// One loop at a time; stopping it keeps its next frame from calling back.
EM_JS(void, js_start_frames, (void* display), {
    var loop = {};
    Module.axisprobeFrames = loop;
    var tick = function() {
        if (Module.axisprobeFrames === loop && Module._axisprobe_frame(display)) {
            requestAnimationFrame(tick);
        }
    };
    requestAnimationFrame(tick);
});

EM_JS(void, js_stop_frames, (), {
    Module.axisprobeFrames = null;
});
// clang-format on

}  // namespace

WebDisplay::WebDisplay() { js_start_frames(this); }

WebDisplay::~WebDisplay() { js_stop_frames(); }

bool WebDisplay::can_show_mode(Mode /*mode*/) { return true; }

bool WebDisplay::can_show_grid(Mode /*mode*/, int /*columns*/, int /*rows*/) { return true; }

bool WebDisplay::frame() {
    if (ended_) {
        return false;
    }
    if (screen_ == nullptr || (presented_once_ && screen_->change_count() == presented_change_)) {
        return true;
    }
    presented_change_ = screen_->change_count();
    presented_once_ = true;
    const Region changed = picture_.update(*screen_);
    if (!changed.empty()) {
        browser::put_picture(picture_.rgba(), picture_.width(), picture_.height(), changed.x,
                             changed.y, changed.width, changed.height);
        ++presents_;
    }
    return true;
}

void WebDisplay::end() {
    ended_ = true;
    js_stop_frames();
    browser::show_end();
}

}  // namespace axisprobe::web
