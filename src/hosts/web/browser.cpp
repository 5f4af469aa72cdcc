// The browser services of the web host, written in JavaScript through EM_JS.
#include "web/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace axisprobe::web::browser {

namespace {

// clang-format off
EM_JS(double, js_local_time_of_day_ms, (), {
    var now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
        now.getMilliseconds();
});

EM_JS(void, js_page_query, (char* out, int size), {
    stringToUTF8(location.search || "", out, size);
});

// Gamepads appear to a page only in a secure context (https or the local machine).
EM_JS(int, js_take_pads, (int* shapes, int max_shapes), {
    var pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    Module.axisprobePads = pads;
    for (var i = 0; i < pads.length && i < max_shapes; ++i) {
        var pad = pads[i];
        var on = pad && pad.connected ? 1 : 0;
        HEAP32[(shapes >> 2) + 3 * i] = on;
        HEAP32[(shapes >> 2) + 3 * i + 1] = on ? pad.axes.length : 0;
        HEAP32[(shapes >> 2) + 3 * i + 2] = on ? pad.buttons.length : 0;
    }
    return pads.length;
});

EM_JS(void, js_read_pad, (int index, int axis_x, int axis_y, int button_a, int button_b,
                          double* out), {
    var pad = (Module.axisprobePads || [])[index];
    var axis = function(i) {
        return pad && i < pad.axes.length ? pad.axes[i] : NaN;
    };
    var button = function(i) {
        if (!pad || i >= pad.buttons.length) return 0;
        var b = pad.buttons[i];
        return (typeof b == "object" ? b.pressed : b == 1) ? 1 : 0;
    };
    HEAPF64[out >> 3] = axis(axis_x);
    HEAPF64[(out >> 3) + 1] = axis(axis_y);
    HEAPF64[(out >> 3) + 2] = button(button_a);
    HEAPF64[(out >> 3) + 3] = button(button_b);
});

EM_JS(void, js_put_picture, (const unsigned char* rgba, int width, int height, int x, int y,
                             int region_width, int region_height), {
    var canvas = document.getElementById("screen");
    if (canvas.width != width || canvas.height != height) {
        canvas.width = width;
        canvas.height = height;
    }
    if (!Module.axisprobeContext) {
        Module.axisprobeContext = canvas.getContext("2d", {alpha: false});
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.axisprobeContext.putImageData(new ImageData(pixels, width, height), 0, 0, x, y,
                                         region_width, region_height);
});

EM_JS(void, js_square_wave, (int frequency_hz, double delay_s, double seconds), {
    var audio = Module.audioContext;
    if (!audio || audio.state != "running" || frequency_hz <= 0 || seconds <= 0) return;
    var start = audio.currentTime + Math.max(delay_s, 0);
    var oscillator = audio.createOscillator();
    oscillator.type = "square";
    oscillator.frequency.value = frequency_hz;
    var gain = audio.createGain();
    gain.gain.value = 0.08;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
});

EM_JS(void, js_show_pad_hint, (int show), {
    var hint = document.getElementById("pad-hint");
    if (hint && !window.isSecureContext) {
        hint.textContent = "Browsers give gamepads only to secure pages: open this page " +
            "over https (or from this computer as 127.0.0.1).";
    }
    if (hint && hint.hidden == !!show) {
        hint.hidden = !show;
        if (Module.layout) Module.layout();
    }
});

EM_JS(void, js_show_end, (), {
    var canvas = document.getElementById("screen");
    canvas.getContext("2d").clearRect(0, 0, canvas.width, canvas.height);
    canvas.style.display = "none";
    document.getElementById("pad-hint").hidden = true;
    document.getElementById("ended").hidden = false;
    if (Module.layout) Module.layout();
});
// clang-format on

}  // namespace

std::int64_t steady_us() { return static_cast<std::int64_t>(std::llround(emscripten_get_now() * 1000.0)); }

std::int64_t local_time_of_day_us() {
    return static_cast<std::int64_t>(std::llround(js_local_time_of_day_ms() * 1000.0));
}

void sleep_ms(int ms) { emscripten_sleep(static_cast<unsigned>(ms)); }

namespace {

struct KeyListener {
    bool (*on_key)(const KeyEvent&, void*) = nullptr;
    void* context = nullptr;
};
KeyListener key_listener;

EM_BOOL on_key_down(int /*event_type*/, const EmscriptenKeyboardEvent* event, void* /*data*/) {
    if (key_listener.on_key == nullptr) {
        return EM_FALSE;
    }
    const KeyEvent key{event->code, event->key, event->ctrlKey != 0, event->altKey != 0,
                       event->metaKey != 0};
    return key_listener.on_key(key, key_listener.context) ? EM_TRUE : EM_FALSE;
}

}  // namespace

void listen_for_keys(bool (*on_key)(const KeyEvent& event, void* context), void* context) {
    key_listener = KeyListener{on_key, context};
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, &on_key_down);
}

void stop_listening_for_keys() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    key_listener = KeyListener{};
}

std::string page_query() {
    std::array<char, 512> text{};
    js_page_query(text.data(), static_cast<int>(text.size()));
    return std::string(text.data());
}

int take_pads(std::span<PadShape> shapes) {
    constexpr int most = 16;
    std::array<int, 3 * most> raw{};
    const int listed = js_take_pads(raw.data(), most);
    const int filled = std::min({listed, most, static_cast<int>(shapes.size())});
    for (int i = 0; i < filled; ++i) {
        const auto at = static_cast<std::size_t>(3 * i);
        shapes[static_cast<std::size_t>(i)] = PadShape{raw[at] != 0, raw[at + 1], raw[at + 2]};
    }
    return filled;
}

PadReading read_pad(int index, const PadChoice& choice) {
    std::array<double, 4> out{};
    js_read_pad(index, choice.axes[0], choice.axes[1], choice.buttons[0], choice.buttons[1], out.data());
    return PadReading{{out[0], out[1]}, {out[2] != 0, out[3] != 0}};
}

void put_picture(const std::uint8_t* rgba, int width, int height, int x, int y, int region_width,
                 int region_height) {
    js_put_picture(rgba, width, height, x, y, region_width, region_height);
}

void square_wave(int frequency_hz, double delay_s, double seconds) {
    js_square_wave(frequency_hz, delay_s, seconds);
}

void show_pad_hint(bool show) { js_show_pad_hint(show ? 1 : 0); }

void show_end() { js_show_end(); }

}  // namespace axisprobe::web::browser
