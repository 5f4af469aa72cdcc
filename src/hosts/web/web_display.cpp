// The page's display: changes taken when due, animation frames asked for new pixels, the
// size the canvas is shown at, and the canvas presents.
#include "web/web_display.h"

#include <emscripten.h>

#include <algorithm>

#include "machine/picture_fit.h"
#include "web/browser.h"

// Called in the animation frame the display asked for.
extern "C" EMSCRIPTEN_KEEPALIVE void axisprobe_frame(void* display) {
    static_cast<axisprobe::web::WebDisplay*>(display)->frame();
}

// Called when a change that had to wait is due.
extern "C" EMSCRIPTEN_KEEPALIVE void axisprobe_due(void* display) {
    static_cast<axisprobe::web::WebDisplay*>(display)->due();
}

// Called when the canvas is shown at another size, in device pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void axisprobe_shown_at(void* display, int width, int height) {
    static_cast<axisprobe::web::WebDisplay*>(display)->shown_at(width, height);
}

// The size the page shows the picture at in a room of width x height device pixels, the
// desktop window's rule: the width times 65536 plus the height (a room is taken as at
// most 16384 pixels each way, so that the sum fits).
extern "C" EMSCRIPTEN_KEEPALIVE int axisprobe_picture_size(int width, int height) {
    const axisprobe::PictureSize size =
        axisprobe::picture_size_in(std::min(width, 16384), std::min(height, 16384));
    return size.width * 65536 + size.height;
}

namespace axisprobe::web {

namespace {

// clang-format off
// A frame, and a timer, come back only to the display that is still the page's.
EM_JS(void, js_ask_frame, (void* display), {
    Module.axisprobeDisplay = display;
    requestAnimationFrame(function() {
        if (Module.axisprobeDisplay === display) Module._axisprobe_frame(display);
    });
});

EM_JS(void, js_ask_timer, (void* display, int delay_ms), {
    Module.axisprobeDisplay = display;
    setTimeout(function() {
        if (Module.axisprobeDisplay === display) Module._axisprobe_due(display);
    }, delay_ms);
});

// The canvas's size in device pixels (its CSS size times the device pixel ratio, as the
// page's layout reckons it), whenever it changes: its CSS size (a ResizeObserver), the
// window's size or the ratio (browser zoom, another screen).
EM_JS(void, js_watch_shown_size, (void* display), {
    Module.axisprobeDisplay = display;
    var canvas = document.getElementById("screen");
    if (!canvas) return;
    var watch = {width: 0, height: 0, stopped: false};
    var report = function() {
        if (watch.stopped || Module.axisprobeDisplay !== display) return;
        var ratio = window.devicePixelRatio || 1;
        var box = canvas.getBoundingClientRect();
        var width = Math.round(box.width * ratio);
        var height = Math.round(box.height * ratio);
        if (width == watch.width && height == watch.height) return;
        watch.width = width;
        watch.height = height;
        Module._axisprobe_shown_at(display, width, height);
    };
    var ratioWatch = function() {
        if (watch.stopped || !window.matchMedia) return;
        var query = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
        query.addEventListener("change", function() { report(); ratioWatch(); }, {once: true});
    };
    if (typeof ResizeObserver != "undefined") {
        watch.observer = new ResizeObserver(report);
        watch.observer.observe(canvas);
    }
    window.addEventListener("resize", report);
    ratioWatch();
    watch.stop = function() {
        watch.stopped = true;
        if (watch.observer) watch.observer.disconnect();
        window.removeEventListener("resize", report);
    };
    Module.axisprobeSizeWatch = watch;
    report();
});

EM_JS(void, js_let_frames_go, (), {
    Module.axisprobeDisplay = null;
    if (Module.axisprobeSizeWatch) {
        Module.axisprobeSizeWatch.stop();
        Module.axisprobeSizeWatch = null;
    }
});
// clang-format on

}  // namespace

WebDisplay::WebDisplay() { js_watch_shown_size(this); }

WebDisplay::~WebDisplay() { js_let_frames_go(); }

bool WebDisplay::can_show_mode(Mode /*mode*/) { return true; }

bool WebDisplay::can_show_grid(Mode /*mode*/, int /*columns*/, int /*rows*/) { return true; }

void WebDisplay::take_changes() {
    if (screen_ == nullptr || !(must_take_ || screen_->has_changes())) {
        return;
    }
    const std::int64_t now_us = browser::steady_us();
    const std::int64_t wait_us = must_take_ ? 0 : pace_.wait_us(*screen_, now_us);
    if (wait_us > 0) {
        if (!timer_asked_) {
            timer_asked_ = true;
            js_ask_timer(this, static_cast<int>((wait_us + 999) / 1000));
        }
        return;
    }
    const int width = picture_.width();
    const int height = picture_.height();
    must_take_ = false;
    const ChangedRegions& regions = picture_.update(*screen_);
    if (regions.empty()) {
        return;
    }
    pace_.presented(now_us);
    if (picture_.width() != width || picture_.height() != height) {
        to_put_.clear();  // the regions of a picture of another size
    }
    for (const Region& region : regions) {
        to_put_.add(region);
    }
}

void WebDisplay::before_yield() {
    if (ended_) {
        return;
    }
    take_changes();
    if (!to_put_.empty() && !frame_asked_) {
        frame_asked_ = true;
        js_ask_frame(this);
    }
}

void WebDisplay::due() {
    timer_asked_ = false;
    before_yield();
}

void WebDisplay::frame() {
    frame_asked_ = false;
    if (ended_ || to_put_.empty()) {
        return;
    }
    for (const Region& region : to_put_) {
        browser::put_picture(picture_.rgba(), picture_.width(), picture_.height(), region.x,
                             region.y, region.width, region.height);
    }
    to_put_.clear();
    ++presents_;
}

void WebDisplay::shown_at(int width, int height) {
    if (ended_ || width <= 0 || height <= 0) {
        return;
    }
    const bool was_scaled = picture_.scaled_down();
    const int was_width = picture_.width();
    const int was_height = picture_.height();
    picture_.show_at(width, height);
    if (picture_.scaled_down() != was_scaled ||
        (picture_.scaled_down() && (width != was_width || height != was_height))) {
        must_take_ = true;
        before_yield();
    }
}

void WebDisplay::end() {
    ended_ = true;
    js_let_frames_go();
    browser::show_end();
}

}  // namespace axisprobe::web
