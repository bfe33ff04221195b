/*
 * Checks the rectangle arithmetic that drawing and clipping build on: intersection, union,
 * containment, offset and emptiness, with right and top exclusive.
 */
#include "gfx/gfx.h"

#include <gtest/gtest.h>

using gfx::Rect;

TEST(Rect, IntersectAndUnite) {
    struct Case {
        Rect a, b, intersection, union_;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        // Touching edges share no pixel, as right and top are exclusive.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {}, {0, 0, 30, 30}},
        {{-5, -5, 5, 5}, {0, -10, 1, 10}, {0, -5, 1, 5}, {-5, -10, 5, 10}},
        // An empty side is ignored by unite.
        {{0, 0, 0, 0}, {3, 4, 5, 6}, {}, {3, 4, 5, 6}},
        {{3, 4, 5, 6}, {7, 7, 7, 9}, {}, {3, 4, 5, 6}},
    };
    // Both operations must give the same result with the operands swapped. Rectangles that do not
    // meet give the default rectangle, not an inverted one such as {20, 20, 10, 10}.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersect(c.b), c.intersection);
        EXPECT_EQ(c.b.intersect(c.a), c.intersection);
        EXPECT_EQ(c.a.unite(c.b), c.union_);
        EXPECT_EQ(c.b.unite(c.a), c.union_);
    }
}

TEST(Rect, ContainsUsesExclusiveRightAndTop) {
    Rect r{2, 3, 5, 7};
    EXPECT_TRUE(r.contains(2, 3));
    EXPECT_TRUE(r.contains(4, 6));
    EXPECT_FALSE(r.contains(5, 6));
    EXPECT_FALSE(r.contains(4, 7));
    EXPECT_FALSE(r.contains(1, 3));
    EXPECT_EQ(r.offset(-2, 1), (Rect{0, 4, 3, 8}));
    EXPECT_TRUE((Rect{5, 5, 5, 9}).empty());
    // A right edge left of the left edge counts as empty too.
    EXPECT_TRUE((Rect{5, 5, 4, 9}).empty());
}
