// The one fault handler of the run, and the program's faults as the FaultSink that the
// retry point (StepScreen::step, screen/step.h) hands them to.
#pragma once

#include "app/program_state.h"
#include "screen/step.h"
#include "machine/faults.h"

namespace axisprobe {

// Stage 1: shows the display-requirement message and ends the program (throws
// ProgramEnd). Otherwise runs the recovery path and returns, so the caller can carry the
// faulting step out again.
void fault_handler(Program& program, const Fault& fault);

// The program's faults as a FaultSink, for the steps of the main flow.
class ProgramFaults final : public FaultSink {
public:
    explicit ProgramFaults(Program& program) : program_(program) {}
    void fault(const Fault& fault) override { fault_handler(program_, fault); }

private:
    Program& program_;
};

}  // namespace axisprobe
