// The frame's size in a room: whole steps, the frame's own size, or the largest 4:3 fit.
#include "machine/picture_fit.h"

#include <algorithm>

#include "machine/frame.h"

namespace axisprobe {

PictureSize picture_size_in(int room_width, int room_height) {
    PictureSize size;
    const int steps = std::min(room_width / frame_width, room_height / frame_height);
    if (steps >= 2) {
        return {frame_width * steps, frame_height * steps};
    }
    if (room_width * frame_height >= room_height * frame_width) {
        size.height = room_height;
        size.width = room_height * frame_width / frame_height;
    } else {
        size.width = room_width;
        size.height = room_width * frame_height / frame_width;
    }
    if (steps == 1 && size.width * 10 < frame_width * 11) {
        return {frame_width, frame_height};
    }
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

}  // namespace axisprobe
