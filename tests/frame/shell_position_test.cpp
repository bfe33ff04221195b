// The shell's first size and place for new frames.
#include "frame/std_window.h"

#include <gtest/gtest.h>

using pm::frame::cascadePlacement;
using pm::frame::Placement;

TEST(ShellPosition, SizeAndCascade) {
    struct Case {
        int n, sw, sh;
        Placement want;
    } cases[] = {
        // 60% of the screen, but at least 640x480.
        {0, 1024, 768, {40, 768 - 40 - 480, 640, 480}},
        {0, 1920, 1080, {40, 1080 - 40 - 648, 1152, 648}},
        // Each frame 24 pixels down and right of the one before.
        {1, 1024, 768, {64, 768 - 64 - 480, 640, 480}},
        {3, 1920, 1080, {112, 1080 - 112 - 648, 1152, 648}},
        // Starting over when the next would leave the screen: 768-480-40 = 248
        // leaves room for 11 places.
        {10, 1024, 768, {280, 768 - 280 - 480, 640, 480}},
        {11, 1024, 768, {40, 768 - 40 - 480, 640, 480}},
        // A screen smaller than the minimum is filled.
        {5, 600, 400, {0, 0, 600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " on " << c.sw << "x" << c.sh);
        EXPECT_EQ(cascadePlacement(c.n, c.sw, c.sh), c.want);
    }
}
