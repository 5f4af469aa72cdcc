// The program's one wait for a key: the title, the calibration's summary, the help
// viewer and the exit screen all wait through it.
#pragma once

#include "machine/devices.h"

namespace axisprobe {

// Every wait for a key is a loop of polls with nothing else between them (a live
// platform may let a long run of empty polls wait a little for an event); returns the
// key, consumed.
inline KeyString wait_for_key(Devices& devices) {
    for (;;) {
        const KeyString key = devices.poll_key();
        if (!key.empty()) {
            return key;
        }
    }
}

}  // namespace axisprobe
