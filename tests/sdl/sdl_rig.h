// The test rig of the live platform: SDL with its dummy video driver, the software
// renderer and silent audio (each test may ask for other drivers first), and virtual
// joysticks that the tests move.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdl/live_clock.h"
#include "sdl/sdl_library.h"

namespace axisprobe::sdl::testing {

// Sets the drivers before SDL starts; the library then starts as the program starts it.
struct SdlDrivers {
    explicit SdlDrivers(const char* audio = "dummy") {
        // SDL's own call, which Windows has too: SDL reads the drivers through it.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
        SDL_setenv("SDL_AUDIODRIVER", audio, 1);
    }
};

struct SdlRig : SdlDrivers {
    explicit SdlRig(const char* audio = "dummy") : SdlDrivers(audio) {}
    SdlLibrary library;
    LiveClock clock;
};

// What a virtual stick has; by default a game controller with two axes and two buttons.
struct StickShape {
    const char* name = "test stick";
    int axes = 2;
    int buttons = 2;
    int hats = 0;
    SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Motors that note what they are asked to do.
    bool motors = false;
    bool trigger_motors = false;
};

// One call of a virtual stick's motors: 'r' the rumble, 't' the triggers'.
struct MotorCall {
    char which = 'r';
    Uint16 first = 0;
    Uint16 second = 0;
    bool operator==(const MotorCall&) const = default;
};

// A virtual stick; its values apply at SDL's next joystick update, which every device
// call brings about.
class VirtualStick {
public:
    explicit VirtualStick(StickShape shape = {}) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(shape.type);
        desc.naxes = static_cast<Uint16>(shape.axes);
        desc.nbuttons = static_cast<Uint16>(shape.buttons);
        desc.nhats = static_cast<Uint16>(shape.hats);
        desc.name = shape.name;
        desc.userdata = this;
        if (shape.motors) {
            desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
                static_cast<VirtualStick*>(self)->motor_calls.push_back({'r', low, high});
                return 0;
            };
        }
        if (shape.trigger_motors) {
            desc.RumbleTriggers = [](void* self, Uint16 left, Uint16 right) {
                static_cast<VirtualStick*>(self)->motor_calls.push_back({'t', left, right});
                return 0;
            };
        }
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index);
        EXPECT_NE(stick_, nullptr) << SDL_GetError();
        id_ = SDL_JoystickInstanceID(stick_);
    }
    ~VirtualStick() { detach(); }
    VirtualStick(const VirtualStick&) = delete;
    VirtualStick& operator=(const VirtualStick&) = delete;

    void axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, axis, value); }
    void hat(int hat, Uint8 bits) { SDL_JoystickSetVirtualHat(stick_, hat, bits); }
    void button(int button, bool down) {
        SDL_JoystickSetVirtualButton(stick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // Makes SDL know the stick as a game controller with these bindings, in SDL's mapping
    // form ("leftx:a0,lefty:a1,a:b0").
    void map_as_controller(const std::string& bindings) {
        // SDL looks mappings up by the GUID without its CRC (bytes 2 and 3).
        SDL_JoystickGUID id = SDL_JoystickGetGUID(stick_);
        id.data[2] = 0;
        id.data[3] = 0;
        char guid[33];
        SDL_JoystickGetGUIDString(id, guid, sizeof guid);
        const std::string mapping =
            std::string(guid) + "," + SDL_JoystickName(stick_) + "," + bindings;
        EXPECT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
    }
    void detach() {
        if (stick_ == nullptr) {
            return;
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
                SDL_JoystickDetachVirtual(i);
            }
        }
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
    }
    SDL_JoystickID id() const { return id_; }

    // What the motors were asked, in order (SDL's own stop at a run's end included).
    std::vector<MotorCall> motor_calls;

private:
    SDL_Joystick* stick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

inline void sleep_us(std::int64_t us) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace axisprobe::sdl::testing
