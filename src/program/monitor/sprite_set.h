// SpriteSet: the five captured pictures that the monitor moves with XOR.
#pragma once

#include "machine/image.h"

namespace axisprobe {

struct SpriteSet {
    Image pointer;   // white cross, 16 x 16, centre at (8, 8)
    Image x_marker;  // light red triangle under the X bar
    Image y_marker;  // light cyan triangle under the Y bar
    Image x_arrows;  // light cyan pair straddling the horizontal axis
    Image y_arrows;  // light red pair straddling the vertical axis
};

}  // namespace axisprobe
