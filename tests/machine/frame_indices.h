// A copy of the frame's colour indices, for the tests that compare frames.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/frame.h"

namespace axisprobe {

inline void frame_indices(const Screen& screen, FrameScratch& scratch,
                          std::vector<std::uint8_t>& out) {
    const std::uint8_t* frame = frame_pixels(screen, scratch);
    out.assign(frame, frame + static_cast<std::size_t>(frame_width) * frame_height);
}

}  // namespace axisprobe
