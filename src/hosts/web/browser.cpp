// The browser services of the web host, written in JavaScript through EM_JS.
#include "web/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace axisprobe::web::browser {

namespace {

// clang-format off
EM_JS(double, js_local_time_of_day_ms, (), {
    var now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
        now.getMilliseconds();
});

EM_ASYNC_JS(void, js_rest, (int ms), {
    if (Module.page) {
        await Module.page.rest(ms);
    } else {
        await new Promise(function(resolve) { setTimeout(resolve, ms); });
    }
});

EM_JS(void, js_end_rest, (), {
    if (Module.page) Module.page.endRest();
});

// Returns the query's full length in bytes, without the NUL, whatever the buffer's size. A call
// with size 0 therefore writes nothing and just measures.
EM_JS(int, js_page_query, (char* out, int size), {
    var query = location.search || "";
    if (size > 0) stringToUTF8(query, out, size);
    return lengthBytesUTF8(query);
});

// Reads 0 until the page's script has set Module.page, as the other calls here also fall back to a
// harmless answer.
EM_JS(int, js_choice_generation, (), {
    return Module.page ? Module.page.choiceGeneration : 0;
});

EM_JS(int, js_take_taps, (), {
    return Module.page ? Module.page.takeTaps() : 0;
});

// out: the generation, the number of slots, then each slot's pressed buttons as bits.
// Gamepads appear to a page only in a secure context (https or the local machine).
EM_JS(void, js_take_pads, (int* out, int most), {
    var pads = Module.page ? Module.page.takePads() : [];
    HEAP32[out >> 2] = Module.page ? Module.page.padGeneration : 0;
    HEAP32[(out >> 2) + 1] = Math.min(pads.length, most);
    for (var i = 0; i < pads.length && i < most; ++i) {
        // Stored through the unsigned view, since a pressed button 31 sets the top bit.
        HEAPU32[(out >> 2) + 2 + i] = Module.page.pressedBits(pads[i]);
    }
});

// out: whether there is a pad, whether it has the standard mapping, its axes and buttons;
// its id goes to id_out (as much as fits), and the id's length in bytes is returned.
// The page read each pad's shape once when it took the list.
EM_JS(int, js_describe_pad, (int index, int* out, char* id_out, int id_size), {
    var pad = Module.page ? Module.page.padShape(index) : null;
    HEAP32[out >> 2] = pad ? 1 : 0;
    HEAP32[(out >> 2) + 1] = pad && pad.mapping == "standard" ? 1 : 0;
    HEAP32[(out >> 2) + 2] = pad ? pad.axes : 0;
    HEAP32[(out >> 2) + 3] = pad ? pad.buttons : 0;
    var id = pad ? pad.id : "";
    if (id_size > 0) stringToUTF8(id, id_out, id_size);
    return lengthBytesUTF8(id);
});

// An axis is read from the pad's axes, or (from_button) from a trigger button's value as
// -1 at rest to 1 fully pressed.
EM_JS(void, js_read_pad, (int index, int x_from_button, int x, int y_from_button, int y,
                          int button_a, int button_b, double* out), {
    var read = Module.page ? Module.page.readPad(index, [x_from_button, x, y_from_button, y],
                                                 [button_a, button_b])
                           : [NaN, NaN, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = read[i];
});

// The notes arrive as one string with a newline between them; a pad of -1 means that none feeds
// the program.
EM_JS(void, js_show_feed, (int pad, int x, int y, int button_a, int button_b,
                           const char* notes), {
    if (Module.page) Module.page.showFeed(pad, [x, y], [button_a, button_b], UTF8ToString(notes));
});

EM_JS(void, js_put_picture, (const unsigned char* rgba, int width, int height, int x, int y,
                             int region_width, int region_height), {
    if (Module.page) {
        Module.page.putPicture(HEAPU8, rgba, width, height, x, y, region_width, region_height);
    }
});

// Without the page's script the tone is dropped without an error.
EM_JS(void, js_square_wave, (int frequency_hz, double delay_s, double seconds), {
    if (Module.page) Module.page.tone(frequency_hz, delay_s, seconds);
});

// The recording is read back from the in-memory file system; the picture and the file
// are copied out of the program's memory, which may move as it grows.
EM_JS(void, js_show_report, (const char* json, int json_size, const char* text, int text_size,
                             const unsigned char* rgba, int width, int height,
                             const char* recording_path, const char* recording_end,
                             const char* note, int finished), {
    if (!Module.page) return;
    var path = UTF8ToString(recording_path);
    var said = UTF8ToString(note);
    var recording = null;
    if (path) {
        // readFile throws when the file is missing. Catching that lets the rest of the report
        // still be shown, with a null recording.
        try {
            recording = FS.readFile(path);
        } catch (error) {
            // A note the caller gave wins over this one, as it already says what became of the
            // recording.
            said = said || "The recording could not be read back (" + error + ").";
        }
    }
    Module.page.showReport({
        json: UTF8ToString(json, json_size), text: UTF8ToString(text, text_size),
        rgba: HEAPU8.slice(rgba, rgba + width * height * 4), width: width, height: height,
        recording: recording, recordingEnd: UTF8ToString(recording_end), note: said,
        finished: !!finished});
});

EM_JS(void, js_show_pad_hint, (int show), {
    if (Module.page) Module.page.showPadHint(!!show);
});

EM_JS(void, js_show_end, (), {
    if (Module.page) Module.page.showEnd();
});
// clang-format on

}  // namespace

std::int64_t steady_us() {
    return static_cast<std::int64_t>(std::llround(emscripten_get_now() * 1000.0));
}

// Built from the wall clock's hours, minutes, seconds and milliseconds, so it falls back to 0 at
// midnight and can jump when the clock is set. Use steady_us to measure spans.
std::int64_t local_time_of_day_us() {
    return static_cast<std::int64_t>(std::llround(js_local_time_of_day_ms() * 1000.0));
}

// ms must not be negative: the cast would turn it into a sleep of weeks. Other browser events, key
// presses among them, can run before this returns.
void sleep_ms(int ms) { emscripten_sleep(static_cast<unsigned>(ms)); }

void rest_ms(int ms) { js_rest(ms); }

void end_rest() { js_end_rest(); }

namespace {

// The one registered listener; a null on_key means that nobody listens.
struct KeyListener {
    bool (*on_key)(const KeyEvent&, void*) = nullptr;
    void* context = nullptr;
};
KeyListener key_listener;

// The bridge from Emscripten's callback to the registered listener. It finds the listener in
// key_listener, not in the data pointer, which is registered as null.
EM_BOOL on_key_down(int /*event_type*/, const EmscriptenKeyboardEvent* event, void* /*data*/) {
    if (key_listener.on_key == nullptr) {
        return EM_FALSE;
    }
    // code and key are views into the event's own buffers, which last only for this callback, so a
    // listener must copy whatever it keeps.
    const KeyEvent key{event->code, event->key, event->ctrlKey != 0, event->altKey != 0,
                       event->metaKey != 0};
    // EM_TRUE makes Emscripten call preventDefault on the event, which is what keeps the key from
    // the browser.
    return key_listener.on_key(key, key_listener.context) ? EM_TRUE : EM_FALSE;
}

}  // namespace

// There is room for one listener, so a second call replaces the first. The context must stay alive
// until stop_listening_for_keys.
void listen_for_keys(bool (*on_key)(const KeyEvent& event, void* context), void* context) {
    // Filled in before the callback is registered, so that the first event already finds its
    // listener.
    key_listener = KeyListener{on_key, context};
    // The third argument asks for the capture phase: the window sees the key before the elements
    // inside it do.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, &on_key_down);
}

void stop_listening_for_keys() {
    // A null callback removes the handler; the listener is cleared after that.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    key_listener = KeyListener{};
}

// Asks twice, first for the length and then for the text, so that a query of any length fits.
std::string page_query() {
    // The terminating NUL needs a byte of its own.
    std::vector<char> text(static_cast<std::size_t>(js_page_query(nullptr, 0)) + 1);
    js_page_query(text.data(), static_cast<int>(text.size()));
    return std::string(text.data());
}

int choice_generation() { return js_choice_generation(); }

int take_taps() { return js_take_taps(); }

// Unpacks the flat block js_take_pads fills: raw[0] is the generation, raw[1] the slot count, and
// slot i's buttons are at raw[2 + i]. Slots past the count keep their zeros.
PadList take_pads() {
    std::array<int, 2 + most_pads> raw{};
    js_take_pads(raw.data(), most_pads);
    PadList list;
    list.generation = raw[0];
    // The count is used as an array bound below, so it is held to 0 to 16 whatever the script
    // wrote.
    list.slots = std::clamp(raw[1], 0, most_pads);
    for (int i = 0; i < list.slots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // The cast keeps the bit pattern: button 31 alone arrives as a negative int and becomes
        // 0x80000000 again.
        list.pressed[slot] = static_cast<std::uint32_t>(raw[2 + slot]);
    }
    return list;
}

// The result has one entry for each slot, so an entry's index is the pad's place. taken supplies
// only the slot count; the details come from the page's current list, so call this before another
// take_pads.
std::vector<std::optional<PadDescription>> describe_pads(const PadList& taken) {
    const int slots = taken.slots;
    std::vector<std::optional<PadDescription>> pads(static_cast<std::size_t>(slots));
    for (int i = 0; i < slots; ++i) {
        std::array<int, 4> shape{};
        // This first call fills shape and measures the id; no text is written as the size is 0.
        const int id_bytes = js_describe_pad(i, shape.data(), nullptr, 0);
        // The entry stays empty, which keeps the later pads at their own places.
        if (shape[0] == 0) {
            continue;
        }
        std::vector<char> id(static_cast<std::size_t>(id_bytes) + 1);
        js_describe_pad(i, shape.data(), id.data(), static_cast<int>(id.size()));
        pads[static_cast<std::size_t>(i)] =
            PadDescription{id.data(), shape[1] != 0, shape[2], shape[3]};
    }
    return pads;
}

// Each axis crosses to the script as a pair, the from_button flag and a number that is a button's
// index or an axis's. The four doubles come back as X, Y, A and B. With no page script they are
// NaN, NaN, 0 and 0, so both buttons read up.
PadReading read_pad(int index, const std::array<AxisSource, 2>& axes,
                    const std::array<int, 2>& buttons) {
    std::array<double, 4> out{};
    js_read_pad(index, axes[0].from_button ? 1 : 0, axes[0].number, axes[1].from_button ? 1 : 0,
                axes[1].number, buttons[0], buttons[1], out.data());
    return PadReading{{out[0], out[1]}, {out[2] != 0, out[3] != 0}};
}

void show_feed(const PadFeed& feed, std::span<const std::string> notes) {
    std::string lines;
    for (const std::string& note : notes) {
        // No separator goes before the first note, so two notes give "a\nb".
        lines += lines.empty() ? "" : "\n";
        lines += note;
    }
    js_show_feed(feed.pad.value_or(-1), feed.wiring.axes[0], feed.wiring.axes[1],
                 feed.wiring.buttons[0], feed.wiring.buttons[1], lines.c_str());
}

void put_picture(const std::uint8_t* rgba, int width, int height, int x, int y, int region_width,
                 int region_height) {
    js_put_picture(rgba, width, height, x, y, region_width, region_height);
}

void square_wave(int frequency_hz, double delay_s, double seconds) {
    js_square_wave(frequency_hz, delay_s, seconds);
}

// The JSON and the text cross with their sizes. The path, end and note are copied into strings
// first, because the script reads those up to a NUL and a string_view need not end in one. The
// copies outlive the call, and the script takes its own copies of the words and bytes before it
// returns.
void show_report(const ReportShown& report) {
    const std::string path(report.recording_path);
    const std::string end(report.recording_end);
    const std::string note(report.note);
    js_show_report(report.json.data(), static_cast<int>(report.json.size()), report.text.data(),
                   static_cast<int>(report.text.size()), report.rgba, report.width, report.height,
                   path.c_str(), end.c_str(), note.c_str(), report.finished ? 1 : 0);
}

void show_pad_hint(bool show) { js_show_pad_hint(show ? 1 : 0); }

void show_end() { js_show_end(); }

}  // namespace axisprobe::web::browser
