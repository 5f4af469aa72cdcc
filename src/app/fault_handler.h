// The one fault handler of the run, and run_step, the retry point of a program step.
#pragma once

#include "app/program_state.h"
#include "platform/faults.h"

namespace axisprobe {

// Stage 1: shows the display-requirement message and ends the program (throws
// ProgramEnd). Otherwise runs the recovery path and returns, so the caller can carry the
// faulting step out again.
void fault_handler(Program& program, const Fault& fault);

// Runs one step of the program; a fault inside it goes to fault_handler, after whose
// recovery the whole step runs again from its start.
template <class Step>
decltype(auto) run_step(Program& program, Step&& step) {
    for (;;) {
        try {
            return step();
        } catch (const Fault& fault) {
            fault_handler(program, fault);
        }
    }
}

}  // namespace axisprobe
