// What the device stream and the devices window add to the live program, call by call, on
// a virtual pad of 6 axes, 15 buttons and a hat: the stream's reading of every control
// after each update of the stick, with nothing changed and with every control changed
// (the virtual pad's moves and SDL's update included: an upper bound); the window's check
// at a device call when nothing changed; and one frame of the window with every control
// moved (the same moves, the picture drawn, compared with the one shown, and the changed
// bands sent). Multiplied by how often the program makes each (bench/README.md),
// they give the share of a core, which a whole-program run on a loaded machine cannot
// tell from its noise. Under Xvfb the frame is sent to a real X server:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/default/bench/bench_sdl_devices_window

// A build without the live platform (AXISPROBE_SDL off) has nothing to measure here.
#if !__has_include(<SDL.h>)
int main() { return 0; }
#else
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "machine/device_meter.h"
#include "machine/devices_picture.h"
#include "sdl/devices_window.h"
#include "sdl/joystick_a.h"
#include "sdl/sdl_library.h"

namespace {

using namespace axisprobe;

// SDL started as the program starts it, with a virtual pad plugged in and taken.
struct PadRig {
    PadRig() {
        if (std::getenv("DISPLAY") == nullptr) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        library = std::make_unique<sdl::SdlLibrary>();
        // As the monitor's display has it before any window: on X11 a window's surface goes
        // to the server as it stands, not through OpenGL.
        if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.nhats = 1;
        desc.name = "bench pad";
        pad = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
        stick = std::make_unique<sdl::JoystickA>();
    }
    ~PadRig() {
        stick.reset();
        SDL_JoystickClose(pad);
    }
    void move_every_control(int step) {
        for (int axis = 0; axis < 6; ++axis) {
            SDL_JoystickSetVirtualAxis(
                pad, axis, static_cast<Sint16>((step * (37 + 11 * axis)) % 65536 - 32768));
        }
        SDL_JoystickSetVirtualHat(pad, 0, static_cast<Uint8>(1 << (step % 4)));
        SDL_JoystickSetVirtualButton(pad, step % 15, SDL_PRESSED);
        SDL_JoystickSetVirtualButton(pad, (step + 14) % 15, SDL_RELEASED);
        SDL_JoystickUpdate();
    }
    std::unique_ptr<sdl::SdlLibrary> library;
    SDL_Joystick* pad = nullptr;
    std::unique_ptr<sdl::JoystickA> stick;
};

void BM_StreamReadingStill(benchmark::State& state) {
    PadRig rig;
    DeviceMeter meter;
    meter.device_taken(0, rig.stick->stream_device());
    std::int64_t t = 0;
    for (auto _ : state) {
        rig.stick->tell_changes(++t, meter);
    }
}
BENCHMARK(BM_StreamReadingStill);

void BM_StreamReadingEveryControlMoved(benchmark::State& state) {
    PadRig rig;
    DeviceMeter meter;
    meter.device_taken(0, rig.stick->stream_device());
    std::int64_t t = 0;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.move_every_control(++step);
        state.ResumeTiming();
        rig.stick->tell_changes(t += 1000, meter);
    }
}
BENCHMARK(BM_StreamReadingEveryControlMoved);

void BM_WindowCheckNothingChanged(benchmark::State& state) {
    PadRig rig;
    sdl::DevicesWindow window(*rig.stick, nullptr);
    window.meter().device_taken(0, rig.stick->stream_device());
    window.present_if_due(0);
    std::int64_t t = 1'000'000;
    for (auto _ : state) {
        window.present_if_due(t += 100);
    }
}
BENCHMARK(BM_WindowCheckNothingChanged);

void BM_WindowFrameEveryControlMoved(benchmark::State& state) {
    PadRig rig;
    sdl::DevicesWindow window(*rig.stick, nullptr);
    window.meter().device_taken(0, rig.stick->stream_device());
    window.present_if_due(0);  // the first picture is sent whole
    std::int64_t t = 0;
    int step = 0;
    for (auto _ : state) {
        rig.move_every_control(++step);
        rig.stick->tell_changes(t += sdl::DevicesWindow::refresh_interval_us, window.meter());
        window.present_if_due(t);
    }
}
BENCHMARK(BM_WindowFrameEveryControlMoved)->Unit(benchmark::kMicrosecond);

// The picture alone, drawn from a meter that every control has moved.
void BM_DevicesPicture(benchmark::State& state) {
    PadRig rig;
    DeviceMeter meter;
    meter.device_taken(0, rig.stick->stream_device());
    rig.move_every_control(7);
    rig.stick->tell_changes(1000, meter);
    for (auto _ : state) {
        benchmark::DoNotOptimize(devices_picture(meter));
    }
}
BENCHMARK(BM_DevicesPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
#endif
