// axisprobe: reads its options, then runs the program in an SDL window with the joystick
// they choose, or, without a graphical display, on the terminal, where the program finds
// no 40 x 50 grid and shows its display-requirement message, which is then written to
// standard output; it could not run, so that ends with status 1. A recording and a report
// asked for are made of the session either way.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/program.h"
#include "live/device_words.h"
#include "live/last_resort.h"
#include "live/options.h"
#include "machine/escaped_text.h"
#include "machine/screen.h"
#include "record/recorder.h"
#include "report_files/live_report.h"
#include "system/error_boxes.h"
#include "system/system.h"
#include "terminal/terminal_devices.h"
#include "terminal/terminal_display.h"

#ifdef AXISPROBE_HAVE_SDL
#include "sdl/joystick_list.h"
#include "sdl/live_clock.h"
#include "sdl/message_box.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"
#endif

namespace {

constexpr int status_output_failed = 1;
constexpr int status_no_display = 1;
constexpr int status_refused = 2;

int print(std::string_view text) {
    std::cout << text << std::flush;
    if (!std::cout) {
        std::cerr << "axisprobe: cannot write to standard output\n";
        return status_output_failed;
    }
    return 0;
}

using axisprobe::record::Recorder;
using axisprobe::report::LiveReport;

int run_on_terminal(Recorder* recorder, LiveReport* report) {
    axisprobe::terminal::TerminalDisplay display;
    axisprobe::Screen screen(display);
    axisprobe::terminal::TerminalDevices devices;
    const int status = axisprobe::run_program(screen, devices);
    axisprobe::terminal::write_text_screen(screen, std::cout);
    if (recorder != nullptr) {
        recorder->finish_without_display();
    }
    if (report != nullptr) {
        report->finish_without_display();
    }
    // The program ended by its display-requirement path: it could not run.
    return status == 0 ? status_no_display : status;
}

#ifdef AXISPROBE_HAVE_SDL
// Empty when there is no display to show the window on.
std::optional<int> run_in_window(const axisprobe::live::Options& options, Recorder* recorder,
                                 LiveReport* report) {
    using namespace axisprobe::sdl;
    SdlLibrary library;
    if (!library.visible_display()) {
        return std::nullopt;
    }
    LiveClock clock;
    std::optional<SdlDisplay> display;
    try {
        display.emplace(clock);
    } catch (const DisplayUnavailable& failure) {
        std::cerr << "axisprobe: no window (" << axisprobe::escaped(failure.what()) << ")\n";
        return std::nullopt;
    }
    axisprobe::Screen screen(*display);
    display->attach(screen);
    SdlDevices devices(clock, &*display, options.device);
    if (options.device_asked && !devices.joystick().present()) {
        std::cerr << "axisprobe: "
                  << axisprobe::live::unfit_report(options.device, describe_devices())
                  << std::flush;
    }
    const std::int64_t start_day_us = clock.day_time_us(clock.now_us());
    if (recorder != nullptr) {
        recorder->begin(start_day_us);
        devices.record_to(recorder);
    }
    if (report != nullptr) {
        report->begin(start_day_us);
        devices.report_to(report);
    }
    const int status = axisprobe::run_program(screen, devices);
    const std::int64_t end_day_us = clock.day_time_us(clock.now_us());
    if (recorder != nullptr) {
        recorder->finish(end_day_us);
    }
    if (report != nullptr) {
        report->finish(end_day_us);
    }
    return status;
}

int list_joysticks() {
    std::string reason;
    const std::optional<int> listed = axisprobe::sdl::write_joystick_list(std::cout, reason);
    if (!listed) {
        std::cerr << "axisprobe: cannot look for joysticks: " << axisprobe::escaped(reason)
                  << "\n";
        return status_output_failed;
    }
    if (*listed == 0) {
        std::cerr << "axisprobe: no joystick found\n";
    }
    return print("");
}
#else
int list_joysticks() {
    std::cerr << "axisprobe: built without SDL, so no joystick can be seen\n";
    return 0;
}
#endif

int start(const std::vector<std::string>& words) {
    using namespace axisprobe::live;
    const std::vector<std::string_view> args(words.begin(), words.end());
    const std::variant<Options, OptionError> parsed = parse_options(args);
    if (const auto* refused = std::get_if<OptionError>(&parsed)) {
        std::cerr << "axisprobe: " << refused->message << "\n"
                  << usage_text() << "Try 'axisprobe --help' for more.\n";
        return status_refused;
    }
    const Options& options = std::get<Options>(parsed);
    switch (options.action) {
        case Action::help:
            return print(help_text());
        case Action::version:
            return print("axisprobe " AXISPROBE_VERSION "\n");
        case Action::list:
            return list_joysticks();
        case Action::run:
            break;
    }
    // The report's folder is opened and the recording's file made before anything shows,
    // so that a folder of other files or a name already taken is refused without a window;
    // the folder first, so that its refusal leaves no new recording behind to block the
    // name.
    std::optional<LiveReport> report;
    if (!options.report_folder.empty()) {
        try {
            report.emplace(options.report_folder);
        } catch (const axisprobe::session::OutputError& refused) {
            std::cerr << "axisprobe: --report: " << refused.what() << "\n";
            return status_refused;
        }
    }
    std::optional<Recorder> recorder;
    if (!options.record_file.empty()) {
        std::variant<Recorder, std::string> made = Recorder::create(options.record_file);
        if (const auto* refused = std::get_if<std::string>(&made)) {
            std::cerr << "axisprobe: " << *refused << "\n";
            return status_refused;
        }
        recorder.emplace(std::get<Recorder>(std::move(made)));
        recorder->tell_failure_to([](const std::string& line) {
            std::cerr << "axisprobe: " << line << "\n" << std::flush;
        });
    }
    Recorder* const recording = recorder ? &*recorder : nullptr;
    LiveReport* const reporting = report ? &*report : nullptr;
    int status = 0;
#ifdef AXISPROBE_HAVE_SDL
    if (const std::optional<int> window_status = run_in_window(options, recording, reporting)) {
        status = *window_status;
    } else
#endif
    {
        status = run_on_terminal(recording, reporting);
    }
    if (recorder && !recorder->failure().empty()) {
        std::cerr << "axisprobe: " << axisprobe::escaped(recorder->path())
                  << ": the recording is incomplete: " << recorder->failure() << "\n";
        status = status_output_failed;
    }
    if (report && !report->failure().empty()) {
        std::cerr << "axisprobe: the report is incomplete: " << report->failure() << "\n";
        status = status_output_failed;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit is then a write error that the recorder reports, not the end. On
    // Windows the program has a window and no console: it writes to the one it was
    // started from.
    axisprobe::system::start_program(axisprobe::system::Console::parent);
    // With neither a console nor a file for standard error (started from Explorer), what
    // it says is shown in message boxes instead.
    std::optional<axisprobe::system::ErrorBoxes> boxes;
#ifdef AXISPROBE_HAVE_SDL
    if (!axisprobe::system::errors_seen()) {
        boxes.emplace([](const std::string& text, axisprobe::system::BoxKind kind) {
            axisprobe::sdl::show_message_box(text, kind == axisprobe::system::BoxKind::waits);
        });
    }
#endif
    return axisprobe::live::run_to_the_end("axisprobe", std::cerr, [&] {
        return start(axisprobe::system::arguments(argc, argv));
    });
}
