// Monitor: what the live monitor's operations work on, passed down by the program.
#pragma once

#include <utility>

#include "monitor/monitor_state.h"
#include "monitor/null_settings.h"
#include "monitor/sprite_set.h"
#include "app/step.h"
#include "machine/devices.h"
#include "machine/screen.h"

namespace axisprobe {

class PassWatch;

struct Monitor {
    Monitor(Screen& screen_, Devices& devices_, MonitorState& state_, NullSettings& nulls_,
            const SpriteSet& sprites_, FaultSink& faults_)
        : screen(screen_),
          devices(devices_),
          state(state_),
          nulls(nulls_),
          sprites(sprites_),
          faults(faults_),
          out(screen_, faults_) {}

    // One step of the main flow: retried from its start after a recovered fault.
    template <class Step>
    decltype(auto) step(Step&& s) {
        return run_step(faults, std::forward<Step>(s));
    }

    Screen& screen;
    Devices& devices;
    MonitorState& state;
    NullSettings& nulls;
    const SpriteSet& sprites;
    FaultSink& faults;
    StepScreen out;  // the screen with every call a step of its own
    PassWatch* watch = nullptr;  // told after every pass, when set
};

}  // namespace axisprobe
