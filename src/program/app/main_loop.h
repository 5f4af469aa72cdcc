// The main loop: entering the monitor, the passes with their three key polls, and the
// command keys.
#pragma once

#include <cstdint>

#include "monitor/monitor.h"
#include "machine/key_string.h"

namespace axisprobe {

enum class Command : std::uint8_t { none, quit, calibrate, help, adjust_null };

// The command of a key: the first row of the command table that equals it.
Command command_for(KeyString key);

// Carries out the key's command. Returns false for F1, which leaves the loop at once.
bool dispatch_key(Monitor& m, KeyString key);

// The nulls set to 128, the moving pictures placed, then the main loop. Returns after
// F1; the exit screen follows.
void enter_monitor(Monitor& m);

// Passes until F1.
void main_loop(Monitor& m);

}  // namespace axisprobe
