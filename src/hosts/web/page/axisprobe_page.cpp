// The AXISPROBE page: the program on the canvas and the browser's devices, its session
// recorded and reported for the Report button; when it ends, the canvas is cleared and the
// page says so (and offers to start again).
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "live_session/live_session.h"
#include "machine/font.h"
#include "machine/screen.h"
#include "machine/utf8.h"
#include "monitor/lower_panel.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"
#include "web/browser.h"
#include "web/canvas_picture.h"
#include "web/pad_rules.h"
#include "web/web_devices.h"
#include "web/web_display.h"

namespace {

const axisprobe::Screen* shown_screen = nullptr;

// On the page's in-memory file system, made afresh with every page.
constexpr const char* recording_file = "/axisprobe-session.scn";
// Outlives main, so that the Report button still gives the whole session after the end.
std::optional<axisprobe::session::LiveSession> page_session;
const axisprobe::web::WebDevices* live_devices = nullptr;

}  // namespace

// The report of the session so far, shown on the page (Module._axisprobe_report()).
extern "C" EMSCRIPTEN_KEEPALIVE void axisprobe_report() {
    using namespace axisprobe;
    if (!page_session) {
        return;
    }
    const session::LiveSession::SoFar so_far =
        page_session->report_so_far(live_devices != nullptr ? live_devices->day_now_us() : 0);
    const std::string json = report::report_json(so_far.figures);
    const std::string text = report::report_text(so_far.figures);
    const std::vector<std::uint8_t> rgba = web::rgba_of(report::report_picture(so_far.figures));
    const std::string path = page_session->recording_path();
    const std::string note = page_session->recording_failure();
    web::browser::show_report({json, text, rgba.data(), report::picture_width,
                               report::picture_height, path, so_far.recording_end, note,
                               page_session->finished()});
}

// The screen's text grid, one line a row, for tests and tools (Module.screenText()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* axisprobe_screen_text() {
    static std::string text;
    text.clear();
    if (shown_screen == nullptr) {
        return text.c_str();
    }
    for (int row = 1; row <= shown_screen->rows(); ++row) {
        for (int column = 1; column <= shown_screen->columns(); ++column) {
            const axisprobe::Cell& cell = shown_screen->cell(row, column);
            axisprobe::append_utf8(text,
                                   cell.printed ? axisprobe::cp437_to_unicode[cell.ch] : U' ');
        }
        text += '\n';
    }
    return text.c_str();
}

// An axis value's count, for the devices panel (Module._axisprobe_count_of(value)).
extern "C" EMSCRIPTEN_KEEPALIVE int axisprobe_count_of(double value) {
    return axisprobe::web::count_of(value);
}

// Where the page reads a pad's axis from (Module._axisprobe_pad_axis(...)): -1 for the
// browser's axis of that number, the button whose value it is (a trigger), or -2 when the
// page gives the pad no such axis.
extern "C" EMSCRIPTEN_KEEPALIVE int axisprobe_pad_axis(int standard, int axes, int buttons,
                                                       int axis) {
    using namespace axisprobe::web;
    const PadDescription pad{{}, standard != 0, axes, buttons};
    if (axis < 0 || axis >= device_info(pad).axes) {
        return -2;
    }
    const AxisSource source = axis_source(pad, axis);
    return source.from_button ? source.number : -1;
}

int main() {
    using namespace axisprobe::web;
    WebDisplay display;
    axisprobe::Screen screen(display);
    display.attach(screen);
    // The rate read-out changes every twenty passes; alone, it is shown a few times a second.
    const axisprobe::BlankBlock& rate = axisprobe::sample_rate_value;
    display.set_quiet_cells(
        QuietCells{rate.first_row, rate.last_row, rate.column, rate.column + rate.blanks - 1});
    shown_screen = &screen;
    // The title and the exit screen are the text-mode screens, and both wait for any key.
    WebDevices devices([&] { display.before_yield(); },
                       [&] { return screen.mode() == axisprobe::Mode::text; });
    page_session.emplace(recording_file);
    page_session->begin(devices.day_now_us());
    live_devices = &devices;
    devices.watch(&*page_session);
    const int status = axisprobe::run_program(screen, devices);
    devices.watch(nullptr);
    page_session->finish(devices.day_now_us());
    live_devices = nullptr;
    shown_screen = nullptr;
    display.end();
    return status;
}
