// How a Windows program meets the console it was started from: which standard streams it
// was given, whether it takes its parent's console for the others, and the console's code
// page for UTF-8. The decisions are plain code over the Windows calls they make, which a
// test replaces with fakes; system_windows.cpp gives the real calls.
#pragma once

#include <functional>

#include "system/system.h"

namespace axisprobe::system::console {

enum class Stream { output, errors };

// The Windows calls that the start makes.
struct Calls {
    // Whether the program was given a handle for the stream: a console, a file, a pipe.
    std::function<bool(Stream)> given;
    // AttachConsole(ATTACH_PARENT_PROCESS): takes the console of the program that started it.
    std::function<bool()> attach_to_parent;
    // Points the C library's stream at the console (CONOUT$); false when it cannot.
    std::function<bool(Stream)> reopen_on_console;
    // Whether the stream's handle is a console now.
    std::function<bool(Stream)> is_console;
    std::function<unsigned()> output_code_page;
    std::function<bool(unsigned)> set_output_code_page;
};

struct Start {
    bool attached = false;          // the parent's console was taken
    unsigned code_page_before = 0;  // the console's code page to give back at the end, or 0
    // Whether what goes to standard error reaches anyone: a console, or a file or pipe the
    // caller gave. A windowed program started from Explorer has neither.
    bool errors_seen = true;
};

inline constexpr unsigned utf8_code_page = 65001;

// A console program keeps what it was given. A windowed one given no handle for a stream
// takes its parent's console, if any, for that stream; a stream the caller redirected stays
// where it goes. Either way a console among the streams is switched to UTF-8.
Start start(Console console, const Calls& calls);

}  // namespace axisprobe::system::console
