// The motors' check: the runs in order through SDL's rumble calls.
#include "sdl/rumble_check.h"

#include <SDL.h>

#include "machine/rumble.h"
#include "sdl/joystick_a.h"

namespace axisprobe::sdl {

// Plays the runs that rumble_check gives for the motors SDL reports, writing a line for each,
// while run_motor_check wraps this in SDL's start and stop and supplies a real delay. The result
// tells only whether a stick was there: one without motors, or one that refuses a run, still gives
// true.
bool check_motors(JoystickA& stick, std::ostream& out,
                  const std::function<void(std::int64_t)>& wait) {
    if (!stick.present()) {
        return false;
    }
    const Motors motors = stick.motors();
    if (!motors.rumble && !motors.triggers) {
        out << no_motors_text << '\n';
        return true;
    }
    for (const RumbleRun& run : rumble_check(motors)) {
        if (stick.rumble(run, static_cast<std::uint32_t>(rumble_run_us / 1000))) {
            out << rumble_words(run) << '\n' << std::flush;
        } else {
            out << rumble_words(run) << ": refused (" << SDL_GetError() << ")\n" << std::flush;
        }
        // The rumble call does not block, so without this wait the next run would replace the one
        // playing. A refused run is waited out too.
        wait(rumble_run_us);
    }
    // The motors the device lacks, said once each.
    for (const Motor motor : {Motor::low, Motor::triggers}) {
        if (const auto missing = missing_motor(motors, motor)) {
            out << *missing << '\n';
        }
    }
    // Zero strength ends whatever still runs; a refusal by a missing motor is ignored.
    stick.rumble({Motor::both, 0}, 0);
    stick.rumble({Motor::triggers, 0}, 0);
    return true;
}

std::optional<bool> run_motor_check(const live::DeviceChoice& choice, std::ostream& out,
                                    std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        reason = SDL_GetError();
        return std::nullopt;
    }
    bool found = false;
    {
        // The inner block destroys the stick before SDL_QuitSubSystem, since JoystickA needs the
        // subsystems running.
        JoystickA stick(choice);
        found = check_motors(stick, out,
                             [](std::int64_t us) { SDL_Delay(static_cast<Uint32>(us / 1000)); });
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    return found;
}

}  // namespace axisprobe::sdl
