// The Windows form's translation of Windows' error codes into the errno of the same failure
// on POSIX, which the rest of the program tests for (EEXIST, ENOENT, ENOSPC), so that its
// tests can see it.
#pragma once

namespace axisprobe::system {

// EIO for a code of no failure it knows.
int errno_of(unsigned long windows_error);

}  // namespace axisprobe::system
