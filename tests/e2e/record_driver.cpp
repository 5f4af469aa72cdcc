// record-driver: the live program run by axisprobe's own window run, with its session
// recorded (and its report written, when asked), and with an SDL virtual joystick (two
// axes, two buttons) that the end-to-end test moves: a real stick cannot be had on a test
// machine.
//
//   record-driver FILE [--report DIR]
//       Reads commands from standard input, one a line, while the program runs:
//         axis N VALUE     sets axis N (0 X, 1 Y) to VALUE (-32768 to 32767)
//         button N 0|1     releases or presses button N (0 A, 1 B)
//       Tells on standard output, one line each, what the program did with the devices,
//       so that the test can wait for it:
//         key NAME         the program took this key (a scenario key name)
//         count x|y C      an axis read gave C, other than its previous read
//         down a|b 0|1     a button read gave this, other than its previous read
//         reads N          the program has read the axes N times (every hundredth read)
//       Ends as axisprobe does (F1 and a key, the window closed, SIGTERM, SIGINT), with
//       axisprobe's statuses, the report then written into DIR as axisprobe writes it; 2
//       when DIR is refused or FILE cannot be made.
#include <SDL.h>

#include <array>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/program.h"
#include "desktop/session_files.h"
#include "desktop/window_run.h"
#include "machine/devices.h"
#include "machine/key_names.h"
#include "machine/screen.h"

namespace {

using namespace axisprobe;

// The devices the program sees, passed through, with what it got told on standard output.
class Watch final : public Devices {
public:
    explicit Watch(Devices& inner) : inner_(inner) {}

    KeyString poll_key() override {
        const KeyString key = inner_.poll_key();
        if (!key.empty()) {
            tell("key " + key_name(key).value_or("?"));
        }
        return key;
    }
    std::int16_t read_axis(int axis) override {
        const std::int16_t count = inner_.read_axis(axis);
        if (++reads_ % 100 == 0) {
            tell("reads " + std::to_string(reads_));
        }
        if (axis == 0 || axis == 1) {
            std::optional<std::int16_t>& last = counts_[static_cast<std::size_t>(axis)];
            if (last != count) {
                last = count;
                tell(std::string("count ") + (axis == 0 ? "x " : "y ") + std::to_string(count));
            }
        }
        return count;
    }
    std::int16_t button_down(Button button) override {
        const std::int16_t down = inner_.button_down(button);
        std::optional<std::int16_t>& last = downs_[static_cast<std::size_t>(button)];
        if (last != down) {
            last = down;
            tell(std::string("down ") + (button == Button::a ? "a " : "b ") + std::to_string(down));
        }
        return down;
    }
    std::int16_t button_latched(Button button) override { return inner_.button_latched(button); }
    float seconds_since_midnight() override { return inner_.seconds_since_midnight(); }
    void tone(int frequency_hz, float duration_ticks) override {
        inner_.tone(frequency_hz, duration_ticks);
    }
    void beep() override { inner_.beep(); }
    void fault_seen(FaultKind kind) override { inner_.fault_seen(kind); }

private:
    static void tell(const std::string& line) { std::cout << line << std::endl; }

    Devices& inner_;
    long reads_ = 0;
    std::array<std::optional<std::int16_t>, 2> counts_{};
    std::array<std::optional<std::int16_t>, 2> downs_{};
};

// Moves the stick as standard input says; SDL's joystick calls lock the joysticks, and the
// program's next device call takes the new state.
void follow_commands(SDL_Joystick* stick) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string what;
        int number = 0;
        int value = 0;
        if (!(words >> what >> number >> value)) {
            std::cerr << "record-driver: cannot read the command '" << line << "'\n";
            continue;
        }
        if (what == "axis") {
            SDL_JoystickSetVirtualAxis(stick, number, static_cast<Sint16>(value));
        } else if (what == "button") {
            SDL_JoystickSetVirtualButton(stick, number, value != 0 ? SDL_PRESSED : SDL_RELEASED);
        } else {
            std::cerr << "record-driver: unknown command '" << line << "'\n";
        }
    }
}

int run(const std::string& path, const std::string& report_folder) {
    std::optional<session::LiveSession> session;
    if (!desktop::open_session(session, path, report_folder, "record-driver", std::cerr)) {
        return 2;
    }
    desktop::WindowRun window;
    window.session = &*session;
    window.prepare = [] {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 2;
        desc.nbuttons = 2;
        desc.name = "worn test stick";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        SDL_Joystick* stick = index < 0 ? nullptr : SDL_JoystickOpen(index);
        if (stick == nullptr) {
            std::cerr << "record-driver: no virtual joystick: " << SDL_GetError() << "\n";
            return false;
        }
        std::thread(follow_commands, stick).detach();
        return true;
    };
    window.program = [](Screen& screen, Devices& devices) {
        Watch watch(devices);
        return run_program(screen, watch);
    };
    const std::optional<int> status = desktop::run_in_window(window, "record-driver", std::cerr);
    if (!status) {
        std::cerr << "record-driver: no display\n";
        return 1;
    }
    return desktop::session_whole(*session, "record-driver", std::cerr) ? *status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool with_report = argc == 4 && std::string(argv[2]) == "--report";
    if (argc != 2 && !with_report) {
        std::cerr << "usage: record-driver FILE [--report DIR]\n";
        return 2;
    }
    return run(argv[1], with_report ? argv[3] : "");
}
