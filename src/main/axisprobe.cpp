// axisprobe: reads its options, then runs the program in an SDL window with the joystick
// they choose, or, without a graphical display, on the terminal, where the program finds
// no 40 x 50 grid and shows its display-requirement message, which is then written to
// standard output; it could not run, so that ends with status 1. A recording and a report
// asked for are made of the session either way.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/program.h"
#include "live/options.h"
#include "machine/escaped_text.h"
#include "machine/last_resort.h"
#include "machine/screen.h"
#include "desktop/session_files.h"
#include "system/error_boxes.h"
#include "system/system.h"
#include "terminal/terminal_devices.h"
#include "terminal/terminal_display.h"

#ifdef AXISPROBE_HAVE_SDL
#include "sdl/joystick_list.h"
#include "sdl/rumble_check.h"
#include "desktop/window_run.h"
#include "sdl/message_box.h"
#endif

namespace {

constexpr int status_output_failed = 1;
constexpr int status_no_display = 1;
constexpr int status_refused = 2;

// Every message of the program goes to standard error through here: the program's name,
// then the words (a line, or lines that each end with a newline). A message that cannot be
// written (a terminal closed, a pipe whose reader has gone) is no failure of the session.
void tell(std::string_view words) {
    std::cerr << "axisprobe: " << words << (words.ends_with('\n') ? "" : "\n") << std::flush;
    std::cerr.clear();
}

int print(std::string_view text) {
    std::cout << text << std::flush;
    if (!std::cout) {
        tell("cannot write to standard output");
        return status_output_failed;
    }
    return 0;
}

using axisprobe::session::LiveSession;

int run_on_terminal(LiveSession* session) {
    // The program's own two lines go to standard output; these words say what to do.
    tell("no graphical display: run it in a desktop session, or use axisprobe-replay");
    axisprobe::terminal::TerminalDisplay display;
    axisprobe::Screen screen(display);
    axisprobe::terminal::TerminalDevices devices;
    const int status = axisprobe::run_program(screen, devices);
    axisprobe::terminal::write_text_screen(screen, std::cout);
    if (session != nullptr) {
        session->finish_without_display();
    }
    // The program ended by its display-requirement path: it could not run.
    return status == 0 ? status_no_display : status;
}

#ifdef AXISPROBE_HAVE_SDL
int list_joysticks() {
    std::string reason;
    const std::optional<int> listed = axisprobe::sdl::write_joystick_list(std::cout, reason);
    if (!listed) {
        tell("cannot look for joysticks: " + axisprobe::escaped(reason));
        return status_output_failed;
    }
    if (*listed == 0) {
        tell("no joystick found");
    }
    return print("");
}

int check_motors(const axisprobe::live::Options& options) {
    std::string reason;
    const std::optional<bool> found =
        axisprobe::sdl::run_motor_check(options.device, std::cout, reason);
    if (!found) {
        std::cerr << "axisprobe: cannot look for joysticks: " << axisprobe::escaped(reason) << "\n";
        return status_output_failed;
    }
    if (!*found) {
        std::cerr << "axisprobe: no joystick found\n";
        return status_output_failed;
    }
    return print("");
}
#else
int list_joysticks() {
    tell("built without SDL, so no joystick can be seen");
    return 0;
}

int check_motors(const axisprobe::live::Options& /*options*/) {
    std::cerr << "axisprobe: built without SDL, so no joystick can be seen\n";
    return status_output_failed;
}
#endif

int start(const std::vector<std::string>& words) {
    using namespace axisprobe::live;
    const std::vector<std::string_view> args(words.begin(), words.end());
    const std::variant<Options, OptionError> parsed = parse_options(args);
    if (const auto* refused = std::get_if<OptionError>(&parsed)) {
        tell(refused->message + "\n" + std::string(usage_text()) +
             "Try 'axisprobe --help' for more.\n");
        return status_refused;
    }
    const Options& options = std::get<Options>(parsed);
    switch (options.action) {
        case Action::help: return print(help_text());
        case Action::version: return print("axisprobe " AXISPROBE_VERSION "\n");
        case Action::list: return list_joysticks();
        case Action::rumble: return check_motors(options);
        case Action::run: break;
    }
    // The report's folder is opened and the recording's file made before anything shows,
    // so that a folder of other files or a name already taken is refused without a window.
    std::optional<LiveSession> session;
    if (!axisprobe::desktop::open_session(session, options.record_file, options.report_folder,
                                          "axisprobe", std::cerr)) {
        return status_refused;
    }
    LiveSession* const live_session = session ? &*session : nullptr;
    int status = 0;
#ifdef AXISPROBE_HAVE_SDL
    const axisprobe::desktop::WindowRun window{
        options.device, options.device_asked, options.devices_window, live_session, {}, {}};
    if (const std::optional<int> window_status =
            axisprobe::desktop::run_in_window(window, "axisprobe", std::cerr)) {
        status = *window_status;
    } else
#endif
    {
        status = run_on_terminal(live_session);
    }
    if (session && !axisprobe::desktop::session_whole(*session, "axisprobe", std::cerr)) {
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
    return axisprobe::run_to_the_end(
        "axisprobe", std::cerr, [&] { return start(axisprobe::system::arguments(argc, argv)); });
}
