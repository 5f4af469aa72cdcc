// The browser services the web host uses: clocks and sleeps, the page's query, its key
// events, the gamepads, the canvas, Web Audio and the page's own messages, each a few
// lines of JavaScript.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "web/key_map.h"
#include "web/pad_rules.h"

namespace axisprobe::web::browser {

// A steady clock in microseconds (performance.now(), as fine as the browser gives it).
std::int64_t steady_us();
// The local time of day from the browser's clock, in microseconds since midnight.
std::int64_t local_time_of_day_us();
// Gives the browser its turn for ms milliseconds (0: a yield), then goes on (Asyncify).
void sleep_ms(int ms);
// The page's query string, "?..." or empty.
std::string page_query();

// Calls on_key for every key press on the page until stop_listening_for_keys; a true
// answer stops the browser's own action for it.
void listen_for_keys(bool (*on_key)(const KeyEvent& event, void* context), void* context);
void stop_listening_for_keys();

// The gamepad list, taken afresh: fills shapes (as many as fit) and returns how many it
// filled. read_pad then reads from that same list.
int take_pads(std::span<PadShape> shapes);
// Pad index's two axes (NaN for one it lacks) and two buttons (pressed or not).
struct PadReading {
    std::array<double, 2> axes{};
    std::array<bool, 2> buttons{};
};
PadReading read_pad(int index, const PadChoice& choice);

// Puts the region of an RGBA picture of width x height into the canvas "screen", whose
// backing store takes the picture's size.
void put_picture(const std::uint8_t* rgba, int width, int height, int x, int y, int region_width,
                 int region_height);

// A square wave of frequency_hz starting delay_s from now for seconds, once the page has
// an audio context (made at the first key or click); silent before.
void square_wave(int frequency_hz, double delay_s, double seconds);

// The line below the canvas that asks for a press on the pad, shown or hidden.
void show_pad_hint(bool show);
// The canvas cleared and put away, the page's closing message shown in its place.
void show_end();

}  // namespace axisprobe::web::browser
