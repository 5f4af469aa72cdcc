// The size the 640 x 480 frame is shown at in a room of a given size, which the desktop
// window and the page both follow.
#pragma once

namespace axisprobe {

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// Whole steps of 640 x 480 where the room holds at least twice the frame, and the frame at
// its own size where the room is less than a tenth larger than it (an enlargement that
// small doubles a few rows and columns of each glyph and no others); else the largest
// 4:3 size that fits. At least 1 x 1.
PictureSize picture_size_in(int room_width, int room_height);

}  // namespace axisprobe
