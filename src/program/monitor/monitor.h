// Monitor: what the live monitor's operations work on, passed down by the program.
#pragma once

#include <utility>

#include "app/step.h"
#include "machine/devices.h"
#include "monitor/monitor_state.h"
#include "monitor/null_settings.h"
#include "monitor/sprite_set.h"

namespace axisprobe {

class PassWatch;

// The monitor draws only through out: one output call at a time, or an operation inside
// out.step, which hands it the Screen.
struct Monitor {
    // One step of the main flow that draws nothing: retried from its start after a
    // recovered fault.
    template <class Step>
    decltype(auto) step(Step&& s) {
        return run_step(out.sink(), std::forward<Step>(s));
    }

    StepScreen& out;
    Devices& devices;
    MonitorState& state;
    NullSettings& nulls;
    const SpriteSet& sprites;
    PassWatch* watch = nullptr;  // told after every pass, when set
};

}  // namespace axisprobe
