// The page's display: animation frames asked for on change (or after a wait), the size
// the canvas is shown at, and the canvas presents.
#include "web/web_display.h"

#include <emscripten.h>

#include "web/browser.h"

// Called in the animation frame the display asked for.
extern "C" EMSCRIPTEN_KEEPALIVE void axisprobe_frame(void* display) {
    static_cast<axisprobe::web::WebDisplay*>(display)->frame();
}

// Called when the canvas is shown at another size, in device pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void axisprobe_shown_at(void* display, int width, int height) {
    static_cast<axisprobe::web::WebDisplay*>(display)->shown_at(width, height);
}

namespace axisprobe::web {

namespace {

// clang-format off
// A frame comes back only to the display that is still the page's, and only for the last
// ask (an ask for the next frame overtakes one for later).
EM_JS(void, js_ask_frame, (void* display, int delay_ms), {
    Module.axisprobeDisplay = display;
    var ask = Module.axisprobeFrameAsk = (Module.axisprobeFrameAsk || 0) + 1;
    var frame = function() {
        requestAnimationFrame(function() {
            if (Module.axisprobeDisplay === display && Module.axisprobeFrameAsk === ask) {
                Module._axisprobe_frame(display);
            }
        });
    };
    if (delay_ms > 0) setTimeout(frame, delay_ms); else frame();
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

std::int64_t WebDisplay::wait_us() const {
    return must_present_ ? 0 : pace_.wait_us(*screen_, browser::steady_us());
}

void WebDisplay::before_yield() {
    if (ended_ || asked_ == Asked::next_frame || !picture_changed()) {
        return;
    }
    const std::int64_t wait = wait_us();
    if (asked_ == Asked::later && wait > 0) {
        return;  // the frame already asked for comes in time
    }
    asked_ = wait > 0 ? Asked::later : Asked::next_frame;
    js_ask_frame(this, static_cast<int>((wait + 999) / 1000));
}

void WebDisplay::frame() {
    asked_ = Asked::none;
    if (ended_ || !picture_changed()) {
        return;
    }
    if (wait_us() > 0) {
        before_yield();
        return;
    }
    must_present_ = false;
    pace_.presented(browser::steady_us());
    const ChangedRegions& regions = picture_.update(*screen_);
    for (const Region& region : regions) {
        browser::put_picture(picture_.rgba(), picture_.width(), picture_.height(), region.x,
                             region.y, region.width, region.height);
    }
    if (!regions.empty()) {
        ++presents_;
    }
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
        must_present_ = true;
        asked_ = Asked::none;  // whatever was asked, the next frame shows the new size
        before_yield();
    }
}

void WebDisplay::end() {
    ended_ = true;
    js_let_frames_go();
    browser::show_end();
}

}  // namespace axisprobe::web
