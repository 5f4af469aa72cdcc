// Program: everything one run of AXISPROBE holds, created by the entry and passed down.
#pragma once

#include <cstdint>

#include "monitor/monitor_state.h"
#include "monitor/null_settings.h"
#include "machine/devices.h"
#include "machine/screen.h"

namespace axisprobe {

struct Program {
    Screen& screen;
    Devices& devices;
    // 1 until the switch to the 640 x 480 mode has succeeded, 2 afterwards; read only by
    // fault_handler.
    std::int16_t program_stage = 1;
    MonitorState monitor{};
    NullSettings nulls{};
};

}  // namespace axisprobe
