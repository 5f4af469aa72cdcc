// The one fault handler of the run, and run_step, the retry point of a program step.
#pragma once

#include "app/program_state.h"
#include "monitor/step.h"
#include "platform/faults.h"

namespace axisprobe {

// Stage 1: shows the display-requirement message and ends the program (throws
// ProgramEnd). Otherwise runs the recovery path and returns, so the caller can carry the
// faulting step out again.
void fault_handler(Program& program, const Fault& fault);

// The program's faults as a FaultSink, for run_step and the steps of the monitor.
class ProgramFaults final : public FaultSink {
public:
    explicit ProgramFaults(Program& program) : program_(program) {}
    void fault(const Fault& fault) override { fault_handler(program_, fault); }

private:
    Program& program_;
};

// Runs one step of the program; a fault inside it goes to fault_handler, after whose
// recovery the whole step runs again from its start.
template <class Step>
decltype(auto) run_step(Program& program, Step&& step) {
    ProgramFaults faults{program};
    return run_step(static_cast<FaultSink&>(faults), step);
}

}  // namespace axisprobe
