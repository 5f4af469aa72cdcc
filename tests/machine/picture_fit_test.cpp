// The frame's size in a room, a case a rule.
#include "machine/picture_fit.h"

#include <gtest/gtest.h>

namespace axisprobe {
namespace {

TEST(PictureFit, WholeStepsFromTwiceTheFrameItsOwnSizeJustAboveItElse4By3Fitted) {
    struct Case {
        int width;
        int height;
        PictureSize size;
    };
    const Case cases[] = {
        // Whole steps from twice the frame.
        {1280, 960, {1280, 960}},
        {1400, 1000, {1280, 960}},
        {2000, 960, {1280, 960}},
        {1920, 1080, {1280, 960}},
        {1920, 1440, {1920, 1440}},
        // Less than a tenth above the frame: the frame itself.
        {640, 480, {640, 480}},
        {700, 525, {640, 480}},
        {800, 520, {640, 480}},
        {703, 600, {640, 480}},
        // A tenth above it and more, and below it: the largest 4:3 fit.
        {704, 528, {704, 528}},
        {1279, 960, {1279, 959}},
        {800, 700, {800, 600}},
        {1000, 600, {800, 600}},
        {639, 480, {639, 479}},
        {480, 360, {480, 360}},
        {320, 240, {320, 240}},
        {390, 700, {390, 292}},
        // Never nothing.
        {0, 0, {1, 1}},
        {1, 500, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_size_in(c.width, c.height), c.size) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace axisprobe
