// The browser services the web host uses: clocks and sleeps, the page's query, its key
// events and taps, the gamepads, the canvas, Web Audio and the page's own messages, each a
// few lines of JavaScript calling the page's script (page/page.js).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "web/key_map.h"
#include "web/pad_rules.h"

namespace axisprobe::web::browser {

// A steady clock in microseconds (performance.now(), as fine as the browser gives it).
std::int64_t steady_us();
// The local time of day from the browser's clock, in microseconds since midnight.
std::int64_t local_time_of_day_us();
// Gives the browser its turn for ms milliseconds (0: a yield), then goes on (Asyncify).
void sleep_ms(int ms);
// The same, ended early by end_rest() or a tap on the picture.
void rest_ms(int ms);
// Ends a rest_ms under way (none: nothing), once the browser's current event is handled.
void end_rest();
// The page's address's query, "?..." or empty, of any length.
std::string page_query();
// Changes whenever the devices panel has changed the address's choice (a click on a pad's
// axes or buttons); the query then holds the new choice.
int choice_generation();

// Calls on_key for every key press on the page until stop_listening_for_keys; a true
// answer stops the browser's own action for it.
void listen_for_keys(bool (*on_key)(const KeyEvent& event, void* context), void* context);
void stop_listening_for_keys();
// Taps and clicks on the picture since the last call.
int take_taps();

// The gamepad list, taken afresh; the calls below read from that same list. A list the
// browser refuses to give (the host forbids gamepads, or any fault) reads as no pads, and
// the page says why.
constexpr int most_pads = 16;
struct PadList {
    // Changes whenever a pad comes or goes or changes its id, mapping or counts.
    int generation = 0;
    int slots = 0;  // at most most_pads
    // Slot by slot, bit b set while button b is pressed (the first 32 buttons).
    std::array<std::uint32_t, most_pads> pressed{};
};
PadList take_pads();
// The slots of the list last taken, which was taken (nothing: no pad there).
std::vector<std::optional<PadDescription>> describe_pads(const PadList& taken);
// Pad index's axes X and Y (NaN for one it lacks) and buttons A and B (pressed or not; a
// button of -1 or one it lacks reads up).
struct PadReading {
    std::array<double, 2> axes{};
    std::array<bool, 2> buttons{};
};
PadReading read_pad(int index, const std::array<AxisSource, 2>& axes,
                    const std::array<int, 2>& buttons);
// What feeds the program, for the devices panel, with the notes on the address's choice.
void show_feed(const PadFeed& feed, std::span<const std::string> notes);

// Puts the region of an RGBA picture of width x height into the canvas "screen", whose
// backing store takes the picture's size.
void put_picture(const std::uint8_t* rgba, int width, int height, int x, int y, int region_width,
                 int region_height);

// A square wave of frequency_hz starting delay_s from now for seconds, once the page has
// an audio context (made at the first key or click); silent before. The page keeps its
// audio suspended while no tone is due.
void square_wave(int frequency_hz, double delay_s, double seconds);

// The session's report for the page's Report button: report.json's and report.txt's
// words, the picture as RGBA bytes (width x height), and the recording: the file at
// recording_path on the in-memory file system (none when empty) with recording_end after
// it; note, when not empty, the line that says what became of the recording; finished,
// whether it is the whole session's (the program has ended).
struct ReportShown {
    std::string_view json;
    std::string_view text;
    const std::uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    std::string_view recording_path;
    std::string_view recording_end;
    std::string_view note;
    bool finished = false;
};
void show_report(const ReportShown& report);

// The line below the canvas that asks for a press on the pad, shown or hidden.
void show_pad_hint(bool show);
// The canvas cleared and put away, the page's closing message shown in its place.
void show_end();

}  // namespace axisprobe::web::browser
