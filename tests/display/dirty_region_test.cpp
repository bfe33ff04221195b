// Changed areas are kept apart while they are few and do not touch.
#include "host/sdl/window_pixels.h"

#include <gtest/gtest.h>

using host::sdl::DirtyRegion;

namespace {

// SDL_Rect has no equality operator of its own, so the tests compare the four fields.
bool same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(DirtyRegion, SeparateAreasStaySeparate) {
    DirtyRegion d;
    d.add({0, 0, 10, 10});
    d.add({100, 100, 10, 10});
    ASSERT_EQ(d.rects().size(), 2u);
    EXPECT_TRUE(same(d.rects()[0], {0, 0, 10, 10}));
    EXPECT_TRUE(same(d.rects()[1], {100, 100, 10, 10}));
}

TEST(DirtyRegion, OverlappingAreasMergeTransitively) {
    DirtyRegion d;
    d.add({0, 0, 10, 10});
    d.add({30, 0, 10, 10});
    // Touches both: all three become one.
    d.add({5, 5, 30, 2});
    // The third area spans x 5 to 35 and so overlaps both 0 to 10 and 30 to 40. The result is
    // their bounding box, which also takes in ground between them that was never added.
    ASSERT_EQ(d.rects().size(), 1u);
    EXPECT_TRUE(same(d.rects()[0], {0, 0, 40, 10}));
}

TEST(DirtyRegion, ManySmallAreasStayFewAndCoverEverything) {
    DirtyRegion d;
    std::vector<SDL_Rect> added;
    for (int i = 0; i < 20; ++i) {
        // Each square is 5 wide and starts 20 further right, so no two touch: only the limit of 8
        // can force them together.
        added.push_back({i * 20, i * 10, 5, 5});
        d.add(added.back());
        EXPECT_LE(d.rects().size(), 8u);
    }
    for (const SDL_Rect& a : added) {
        bool covered = false;
        for (const SDL_Rect& r : d.rects()) {
            SDL_Rect both;
            // The overlap equals the added square only if one rectangle holds all of it; a square
            // split between two would fail.
            covered = covered || (SDL_IntersectRect(&a, &r, &both) && same(both, a));
        }
        EXPECT_TRUE(covered) << a.x << "," << a.y;
    }
}

TEST(DirtyRegion, EmptyAreasAreIgnoredAndClearForgets) {
    DirtyRegion d;
    // One zero side is enough to make an area empty, whatever the other is.
    d.add({5, 5, 0, 10});
    EXPECT_TRUE(d.empty());
    d.add({5, 5, 1, 1});
    EXPECT_FALSE(d.empty());
    d.clear();
    EXPECT_TRUE(d.empty());
}

} // namespace
