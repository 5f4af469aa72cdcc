// The live devices: the event intake, the emulated game port and the idle rule.
#include "sdl/sdl_devices.h"

#include <SDL.h>

#include <utility>

#include "machine/clock_tick.h"
#include "machine/device_model.h"
#include "record/recorder.h"
#include "sdl/key_map.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_library.h"
#include "sdl/speaker.h"

namespace axisprobe::sdl {

struct SdlDevices::Intake {
    static void handle(SdlDevices& devices, const SDL_Event& event, std::int64_t day_time_us);
};

SdlDevices::SdlDevices(const LiveClock& clock, SdlDisplay* display, live::DeviceChoice choice)
    : clock_(clock),
      display_(display),
      stick_(std::move(choice)),
      latches_{ButtonLatch(clock.day_time_us(clock.now_us())),
               ButtonLatch(clock.day_time_us(clock.now_us()))},
      speaker_(std::make_unique<Speaker>(clock)) {
    SDL_StartTextInput();
    stick_changed(clock_.day_time_us(clock_.now_us()));
}

SdlDevices::~SdlDevices() = default;

bool SdlDevices::audible() const { return speaker_->audible(); }

void SdlDevices::stick_changed(std::int64_t day_time_us) {
    for (int b = 0; b < 2; ++b) {
        set_button(static_cast<std::size_t>(b), day_time_us, stick_.button(b));
    }
    if (display_ != nullptr) {
        display_->set_title(stick_.title());  // the window names the stick in use
    }
}

void SdlDevices::record_to(record::Recorder* recorder) {
    recorder_ = recorder;
    if (recorder_ != nullptr) {
        const std::int64_t now = clock_.day_time_us(clock_.now_us());
        for (std::size_t b = 0; b < 2; ++b) {
            recorder_->button(now, static_cast<int>(b), stick_.button(static_cast<int>(b)));
        }
    }
}

void SdlDevices::take_key(KeyString key, std::int64_t day_time_us) {
    // A key that finds the buffer full never reaches the program.
    if (recorder_ != nullptr && keys_.size() < TypeAhead::capacity) {
        recorder_->key(day_time_us, key);
    }
    keys_.push(key);
}

void SdlDevices::set_button(std::size_t button, std::int64_t day_time_us, bool down) {
    latches_[button].set(day_time_us, down);
    if (recorder_ != nullptr) {
        recorder_->button(day_time_us, static_cast<int>(button), down);
    }
}

void SdlDevices::Intake::handle(SdlDevices& devices, const SDL_Event& event,
                                std::int64_t day_time_us) {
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
                devices.take_key(*key, day_time_us);
            }
            break;
        case SDL_TEXTINPUT:
            keys_for_text(event.text.text,
                          [&](KeyString key) { devices.take_key(key, day_time_us); });
            break;
        case SDL_JOYDEVICEADDED:
            if (devices.stick_.device_added(event.jdevice.which)) {
                devices.stick_changed(day_time_us);
            }
            break;
        case SDL_JOYDEVICEREMOVED:
            if (devices.stick_.device_removed(event.jdevice.which)) {
                devices.stick_changed(day_time_us);
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (event.jbutton.which == devices.stick_.instance_id()) {
                // A and B may be one and the same button of the stick.
                for (std::size_t b = 0; b < 2; ++b) {
                    if (devices.stick_.button_number(static_cast<int>(b)) ==
                        event.jbutton.button) {
                        devices.set_button(b, day_time_us, event.jbutton.state == SDL_PRESSED);
                    }
                }
            }
            break;
        default:
            break;
    }
}

void SdlDevices::service(std::int64_t max_age_us) {
    const std::int64_t now = clock_.now_us();
    if (now - last_pump_us_ >= max_age_us) {
        SDL_PumpEvents();
        last_pump_us_ = now;
    }
    // Every event of one intake gets its time: the latch needs the order and the times of
    // the button changes, not only the state at the program's calls.
    const std::int64_t day_time = clock_.day_time_us(now);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Intake::handle(*this, event, day_time);
    }
    if (display_ != nullptr) {
        display_->present_if_due();
    }
    if (recorder_ != nullptr) {
        recorder_->flush_if_due(day_time);
    }
    if (quit_ || SdlLibrary::hang_up_came()) {
        throw ProgramEnd{};
    }
}

void SdlDevices::idle_wait() {
    const std::int64_t wait_us = idle_.wait_after_empty_poll_us();
    if (wait_us > 0) {
        // Only a loop that waits for a key or for the clock gets here; a monitor pass calls
        // other devices between its polls and is never slowed.
        clock_.sleep_until(clock_.now_us() + wait_us);
        service(idle_pump_interval_us);
    }
}

KeyString SdlDevices::poll_key() {
    service(idle_.idle() ? idle_pump_interval_us : pump_interval_us);
    if (keys_.empty()) {
        idle_wait();
    }
    const KeyString key = keys_.pop();
    if (!key.empty()) {
        idle_.reset();
    }
    return key;
}

std::int16_t SdlDevices::read_axis(int axis) {
    const std::int64_t start = clock_.now_us();
    idle_.reset();
    // A fresh reading of the stick (its button changes join the events with this time);
    // the window's events are asked for only as often as service says.
    SDL_JoystickUpdate();
    service();
    const std::optional<std::int16_t> count = stick_.axis_count(axis);
    if (recorder_ != nullptr) {
        recorder_->axis(clock_.day_time_us(start), axis, count);
    }
    if (!count) {
        port_wait(start + port_window_us);
        return axis == 0 || axis == 1 ? counts_[static_cast<std::size_t>(axis)] : 0;
    }
    counts_[static_cast<std::size_t>(axis)] = *count;
    port_wait(start + port_time_us(*count));
    return *count;
}

void SdlDevices::port_wait(std::int64_t deadline_us) {
    // A present that falls due during the wait is made then, in time the program would
    // only have waited, when it fits (a present through OpenGL can take longer than the
    // whole wait); otherwise the next device call makes it.
    if (display_ != nullptr && display_->wants_present() &&
        display_->next_present_us() + display_->last_present_cost_us() <
            deadline_us - LiveClock::spin_us) {
        clock_.sleep_until(display_->next_present_us());
        display_->present_if_due();
    }
    clock_.wait_until(deadline_us);
}

std::int16_t SdlDevices::button_down(Button button) {
    idle_.reset();
    service();
    return stick_.button(static_cast<int>(button)) ? 1 : 0;
}

std::int16_t SdlDevices::button_latched(Button button) {
    idle_.reset();
    service();
    return latches_[static_cast<std::size_t>(button)].take(clock_.day_time_us(clock_.now_us()))
               ? 1
               : 0;
}

float SdlDevices::seconds_since_midnight() {
    // A clock read does not break a run of key polls, and a loop that only watches the
    // clock (the help viewer's one-second pause) idles the same way.
    service();
    idle_wait();
    return clock_reading(LiveClock::local_time_of_day_us());
}

void SdlDevices::tone(int frequency_hz, float duration_ticks) {
    idle_.reset();
    service();
    speaker_->tone(frequency_hz, static_cast<double>(duration_ticks) * tick_seconds);
}

void SdlDevices::beep() {
    idle_.reset();
    service();
    speaker_->tone(beep_hz, static_cast<double>(beep_us) / 1e6);
}

}  // namespace axisprobe::sdl
