// The desktop's devices: SDL's event intake, the stick, the sleeps that present a due
// picture and the speaker.
#include "sdl/sdl_devices.h"

#include <SDL.h>

#include <utility>

#include "sdl/key_map.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"
#include "sdl/speaker.h"

namespace axisprobe::sdl {

struct SdlDevices::Intake {
    static void handle(SdlDevices& devices, const SDL_Event& event);
};

SdlDevices::SdlDevices(const LiveClock& clock, SdlDisplay* display, live::DeviceChoice choice)
    : LiveHost(),
      LiveDevices(static_cast<LiveHost&>(*this), clock.day_time_us(0), timing),
      clock_(clock),
      display_(display),
      stick_(std::move(choice)),
      speaker_(std::make_unique<Speaker>(clock)) {
    SDL_StartTextInput();
    show_stick();
}

SdlDevices::~SdlDevices() = default;

bool SdlDevices::audible() const { return speaker_->audible(); }

void SdlDevices::show_stick() {
    if (display_ != nullptr) {
        display_->set_title(stick_.title());  // the window names the stick in use
    }
}

void SdlDevices::Intake::handle(SdlDevices& devices, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            devices.quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                devices.quit_ = true;
            } else if (devices.display_ != nullptr) {
                devices.display_->window_event(event.window);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (devices.display_ != nullptr) {
                devices.display_->renderer_reset();
            }
            break;
        case SDL_KEYDOWN:
            if (const auto key = key_for_press(event.key.keysym.scancode, event.key.keysym.mod)) {
                devices.take_key(*key);
            }
            break;
        case SDL_TEXTINPUT:
            keys_for_text(event.text.text, [&](KeyString key) { devices.take_key(key); });
            break;
        // The stick's buttons are read from its state at every call: their events need
        // nothing here.
        case SDL_JOYDEVICEADDED:
            if (devices.stick_.device_added(event.jdevice.which)) {
                devices.show_stick();
            }
            break;
        case SDL_JOYDEVICEREMOVED:
            if (devices.stick_.device_removed(event.jdevice.which)) {
                devices.show_stick();
            }
            break;
        default:
            break;
    }
}

void SdlDevices::pump_events(LiveDevices& /*devices*/, bool ask_system) {
    // Asking SDL for the window's events costs a few system calls (three X round trips a
    // pass were once a quarter of the monitor's CPU); the live rules say when.
    if (ask_system) {
        SDL_PumpEvents();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Intake::handle(*this, event);
    }
    if (display_ != nullptr) {
        display_->present_if_due();
    }
    if (quit_ || SdlLibrary::hang_up_came()) {
        throw ProgramEnd{};
    }
}

StickReading SdlDevices::read_stick(bool fresh) {
    if (fresh) {
        // The stick alone: the window's events are asked for only as often as the rules say.
        SDL_JoystickUpdate();
    }
    return StickReading{{stick_.axis_count(0), stick_.axis_count(1)},
                        {stick_.button(0), stick_.button(1)}};
}

void SdlDevices::sleep_until(std::int64_t deadline_us) {
    // A present that falls due during the sleep is made then, in time the program would
    // only have waited, when it fits (a present through OpenGL can take longer than a
    // whole port wait); otherwise the next device call makes it.
    if (display_ != nullptr && display_->wants_present() &&
        display_->next_present_us() + display_->last_present_cost_us() < deadline_us) {
        clock_.sleep_until(display_->next_present_us());
        display_->present_if_due();
    }
    clock_.sleep_until(deadline_us);
}

void SdlDevices::start_sound(int frequency_hz, std::int64_t /*start_us*/,
                             std::int64_t duration_us) {
    // The speaker's stream puts a tone asked for while another sounds right after it.
    speaker_->play(frequency_hz, duration_us);
}

}  // namespace axisprobe::sdl
