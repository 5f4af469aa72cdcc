// The names Windows keeps for its devices (NUL, CON, COM1 and the rest): a file name that is
// one of them, with any extension, opens the device instead of a file, in any folder.
#pragma once

#include <string_view>

namespace axisprobe::system {

// Whether the last part of the path (after "/", "\" or a drive's "C:") is such a name:
// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (also COM¹ to COM³ and LPT¹ to LPT³),
// CONIN$ and CONOUT$, in any case, before an extension or a ":" and with trailing spaces.
// The rule itself, on every system, so that it can be tested anywhere.
bool is_windows_device_name(std::string_view path);

// Whether this system would open a device for a file of that name: the rule above on
// Windows, never on POSIX (each form of the system calls says).
bool names_a_device(std::string_view path);

}  // namespace axisprobe::system
