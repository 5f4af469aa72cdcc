// The program's entry: runs AXISPROBE from its first step on the given screen and devices.
#pragma once

#include "monitor/monitor_state.h"
#include "monitor/null_settings.h"
#include "machine/devices.h"
#include "machine/screen.h"

namespace axisprobe {

// Told after every monitor pass; the fuzzer and the soak test check the monitor's
// invariants through it.
class PassWatch {
public:
    virtual void after_pass(const MonitorState& state, const NullSettings& nulls) = 0;

protected:
    ~PassWatch() = default;
};

// Returns the exit status, 0 at both ends of the program. A platform may end the run
// early by throwing out of a device call (a closed window throws ProgramEnd, which is
// caught here; anything else passes through).
int run_program(Screen& screen, Devices& devices, PassWatch* watch = nullptr);

}  // namespace axisprobe
