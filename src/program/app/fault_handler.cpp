// The fault handler: the display-requirement exit in stage 1, the recovery path after.
#include "app/fault_handler.h"

#include "app/startup.h"

namespace axisprobe {

namespace {

// The pointer, the side arrows, prev_x and prev_y are left as they are, so that every
// image stays exactly where the monitor believes it stands.
void recovery_path(Program& program) {
    program.monitor.pass_start = 0.0F;
    program.monitor.rate_total = 1.0F;
    program.devices.beep();
}

}  // namespace

void fault_handler(Program& program, const Fault& fault) {
    program.devices.fault_seen(fault.kind());
    if (program.program_stage == 1) {
        try {
            display_requirement_exit(program.screen);
        } catch (const Fault&) {
            // A display that cannot even show the message: the program still ends.
        }
        throw ProgramEnd{};
    }
    recovery_path(program);
}

}  // namespace axisprobe
