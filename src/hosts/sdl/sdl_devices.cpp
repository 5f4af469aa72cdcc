// The desktop's devices: SDL's event intake, the stick, the sleeps that present a due
// picture, the speaker, the device stream and the devices window.
#include "sdl/sdl_devices.h"

#include <SDL.h>

#include <utility>

#include "live/device_words.h"
#include "sdl/devices_window.h"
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

void SdlDevices::StreamFanOut::device_taken(std::int64_t day_us, const StreamDevice* device) {
    if (devices.window_ != nullptr) {
        devices.window_->meter().device_taken(day_us, device);
    }
    if (devices.watcher() != nullptr) {
        devices.watcher()->device_taken(day_us, device);
    }
}

void SdlDevices::StreamFanOut::control_changed(const ControlChange& change) {
    if (devices.window_ != nullptr) {
        devices.window_->meter().control_changed(change);
    }
    if (devices.watcher() != nullptr) {
        devices.watcher()->control_changed(change);
    }
}

void SdlDevices::tell_stream() {
    if (watcher() != told_) {
        told_ = watcher();
        if (told_ != nullptr) {
            tell_device(*told_, intake_day_us());
        }
    }
    if (window_ != nullptr || told_ != nullptr) {
        stick_.tell_changes(intake_day_us(), fan_out_);
    }
}

void SdlDevices::tell_device(DeviceWatcher& watcher, std::int64_t day_us) {
    watcher.device_taken(day_us, stick_.stream_device());
    stick_.tell_state(day_us, watcher);
}

bool SdlDevices::open_devices_window(std::string& reason) {
    if (window_ != nullptr) {
        return true;
    }
    try {
        window_ = std::make_unique<DevicesWindow>(
            stick_, display_ != nullptr ? display_->window() : nullptr);
    } catch (const DisplayUnavailable& failure) {
        reason = failure.what();
        return false;
    }
    tell_device(window_->meter(), day_time_us(clock_.now_us()));
    window_->present_if_due(clock_.now_us());
    return true;
}

void SdlDevices::close_devices_window() { window_.reset(); }

bool SdlDevices::audible() const { return speaker_->audible(); }

void SdlDevices::show_stick() {
    const std::string title = stick_.title();
    const std::int32_t id = stick_.instance_id();
    // Two sticks of one make and name give one title: a swap between them would be silent.
    if (tell_ && id >= 0 && shown_id_ >= 0 && id != shown_id_ && title == shown_title_) {
        tell_(live::swap_words(stick_.name()));
    }
    shown_id_ = id;
    shown_title_ = title;
    if (display_ != nullptr) {
        display_->set_title(title);  // the window names the stick in use
    }
    told_ = watcher();
    if (window_ != nullptr || told_ != nullptr) {
        tell_device(fan_out_, intake_day_us());
    }
}

void SdlDevices::toggle_devices_window() {
    if (window_ != nullptr) {
        close_devices_window();
        return;
    }
    std::string reason;
    open_devices_window(reason);
}

bool SdlDevices::in_devices_window(std::uint32_t window_id) const {
    return window_ != nullptr && window_id == window_->window_id();
}

void SdlDevices::Intake::handle(SdlDevices& devices, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: devices.quit_ = true; break;
        case SDL_WINDOWEVENT:
            if (devices.in_devices_window(event.window.windowID)) {
                // Closing the devices window leaves the monitor running.
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    devices.close_devices_window();
                } else {
                    devices.window_->window_event(event.window);
                }
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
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
                // F12 is the desktop's own: it opens and closes the devices window and
                // never reaches the program.
                if (*key == keys::f12) {
                    if (event.key.repeat == 0) {
                        devices.toggle_devices_window();
                    }
                } else if (!devices.in_devices_window(event.key.windowID)) {
                    devices.take_key(*key);
                }
            }
            break;
        case SDL_TEXTINPUT:
            if (devices.in_devices_window(event.text.windowID)) {
                keys_for_text(event.text.text, [&](KeyString key) {
                    devices.window_->key(key, devices.clock_.now_us());
                });
            } else {
                keys_for_text(event.text.text, [&](KeyString key) { devices.take_key(key); });
            }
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
        default: break;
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
    if (ask_system) {
        tell_stream();  // SDL's events brought the stick's new state
    }
    if (display_ != nullptr) {
        display_->present_if_due();
    }
    if (window_ != nullptr) {
        // The window is presented in the port's waits, where the program only waits (see
        // sleep_until), so that the monitor's passes keep their pace; here only when none
        // came in time.
        const std::int64_t now = clock_.now_us();
        window_->run_motors(now);
        if (window_->overdue(now)) {
            present_devices_window(now);
        }
    }
    if (quit_ || SdlLibrary::hang_up_came()) {
        throw ProgramEnd{};
    }
}

StickReading SdlDevices::read_stick(bool fresh) {
    if (fresh) {
        // The stick alone: the window's events are asked for only as often as the rules say.
        SDL_JoystickUpdate();
        tell_stream();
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
    if (window_ != nullptr) {
        const std::int64_t now = clock_.now_us();
        if (window_->wants_present(now) && now + window_cost_us_ < deadline_us) {
            present_devices_window(now);
        }
    }
    clock_.sleep_until(deadline_us);
}

void SdlDevices::present_devices_window(std::int64_t now_us) {
    window_->present_if_due(now_us);
    window_cost_us_ = clock_.now_us() - now_us;
}

void SdlDevices::start_sound(int frequency_hz, std::int64_t /*start_us*/,
                             std::int64_t duration_us) {
    // The speaker's stream puts a tone asked for while another sounds right after it.
    speaker_->play(frequency_hz, duration_us);
}

}  // namespace axisprobe::sdl
