// Monitor: what the live monitor's operations work on, passed down by the program.
#pragma once

#include "screen/step.h"
#include "machine/devices.h"
#include "monitor/monitor_state.h"
#include "monitor/null_settings.h"
#include "monitor/pass_watch.h"
#include "monitor/sprite_set.h"

namespace axisprobe {

// The monitor draws and calls its devices only through out: one output call at a time, or
// an operation inside out.step, which hands it the Screen when it draws.
struct Monitor {
    StepScreen& out;
    Devices& devices;
    MonitorState& state;
    NullSettings& nulls;
    const SpriteSet& sprites;
    PassWatch* watch = nullptr;  // told after every pass, when set
};

}  // namespace axisprobe
