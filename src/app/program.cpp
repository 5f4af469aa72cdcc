// The program's entry: start-up, then the monitor, ending with exit status 0.
#include "app/program.h"

#include "app/program_state.h"
#include "app/startup.h"

namespace axisprobe {

int run_program(Screen& screen, Devices& devices) {
    Program program{screen, devices};
    try {
        start_up(program);
        // The monitor and its main loop follow here.
    } catch (const ProgramEnd&) {
    }
    return 0;
}

}  // namespace axisprobe
