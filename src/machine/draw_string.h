// Draw strings: the pen commands (C, M, B, U, D, L, R, E, F, G, H) that Screen::draw_path
// runs, parsed and carried out against a pen and a line-drawing callback.
#pragma once

#include <string_view>

#include "machine/screen.h"

namespace axisprobe {

// Draws one line, both ends included, clipped by the receiver.
struct LineSink {
    void* context = nullptr;
    void (*draw)(void* context, int x1, int y1, int x2, int y2, int colour) = nullptr;
};

// Runs s with the pen. The whole string is checked before anything is drawn, so a
// string that faults (DisplayFault: an unknown command letter, a number of six or more
// digits, M without "x,y", B not followed by a move, any other character that cannot
// be parsed) draws nothing and leaves the pen as it was.
//
// Accepted form: spaces are ignored anywhere (also between the digits of a number);
// ";" between commands is skipped; letters may be either case; a number is one to five
// digits, ended by ";" (consumed), by a letter, by the end, or for the x of M by ",".
// A move without a number moves 1 unit; C needs its number and clamps above 15.
// Pen coordinates may leave the screen; they are held within +-1,000,000,000.
void run_draw_string(std::string_view s, Pen& pen, LineSink line);

}  // namespace axisprobe
