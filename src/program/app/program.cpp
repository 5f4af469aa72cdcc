// The program's entry: start-up, the sprites and the monitor screen, the main loop and
// the exit screen, ending with exit status 0.
#include "app/program.h"

#include "app/exit_screen.h"
#include "app/fault_handler.h"
#include "app/main_loop.h"
#include "app/monitor_opening.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "monitor/monitor.h"

namespace axisprobe {

int run_program(Screen& screen, Devices& devices, PassWatch* watch) {
    Program program{screen, devices};
    try {
        start_up(program);
        ProgramFaults faults{program};
        StepScreen out{screen, faults};
        const SpriteSet sprites = open_monitor_screen(out);
        Monitor monitor{out, devices, program.monitor, program.nulls, sprites, watch};
        enter_monitor(monitor);
        show_exit_screen(out, devices);
    } catch (const ProgramEnd&) {
    }
    return 0;
}

}  // namespace axisprobe
