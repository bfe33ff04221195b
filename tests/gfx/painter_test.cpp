/*
 * Draws through a Painter and reads the surface's pixels back, so that positions, colours and
 * pixel counts are checked exactly. The painter takes y-up window coordinates, shifted by the
 * origin given to it and limited by its clip. inkBounds and pixelUp read in the same y-up sense,
 * while Surface::pixel counts rows from the top.
 */
#include "gfx/gfx.h"
#include "surface_probe.h"

#include <gtest/gtest.h>

using gfx::Painter;
using gfx::Rect;
using gfx::Surface;
using gfxtest::countColor;
using gfxtest::inkBounds;
using gfxtest::opaque;
using gfxtest::pixelUp;

namespace {
constexpr gfx::Rgb kRed = 0xFF0000;
constexpr gfx::Rgb kBlue = 0x0000FF;
// As a clip it is larger than the surfaces here, so only their edges cut; as a fill it covers
// whatever the clip lets through.
const Rect kEverything{-1000, -1000, 1000, 1000};
} // namespace

TEST(Painter, FillLandsOnFlippedPixelsExactly) {
    struct Case {
        int originX, originY;
        Rect fill;
        Rect expectedOnSurface; // y-up surface coordinates
    };
    const Case cases[] = {
        {0, 0, {0, 0, 10, 10}, {0, 0, 10, 10}},
        {5, 7, {0, 0, 1, 1}, {5, 7, 6, 8}},
        {5, 7, {2, 3, 6, 4}, {7, 10, 11, 11}},
        {-3, 2, {3, 0, 5, 2}, {0, 2, 2, 4}},
        // Partly outside the surface: only the inside is drawn.
        {25, 15, {0, 0, 10, 10}, {25, 15, 30, 20}},
    };
    // In the last case the fill would reach (35, 25) on a 30 by 20 surface, so 5 by 5 pixels
    // remain.
    for (const Case& c : cases) {
        Surface s(30, 20);
        Painter p(s, c.originX, c.originY, kEverything);
        p.fillRect(c.fill, kRed);
        EXPECT_EQ(inkBounds(s), c.expectedOnSurface);
        Rect e = c.expectedOnSurface;
        EXPECT_EQ(countColor(s, kRed), e.width() * e.height()) << "edges must not be blended";
    }
}

TEST(Painter, WindowOriginPixelIsSurfaceRowCountedFromTheBottom) {
    Surface s(30, 20);
    Painter p(s, 5, 7, kEverything);
    p.fillRect({0, 0, 1, 1}, kRed);
    // pixel() counts from the top: window row 0 with origin 7 is row 20 - 1 - 7 = 12.
    EXPECT_EQ(s.pixel(5, 20 - 1 - 7), opaque(kRed));
}

TEST(Painter, ClipStackLimitsDrawing) {
    Surface s(40, 40);
    // The clip is in window coordinates: 2 to 8 at origin 10 is 12 to 18 on the surface, 6 by 6 =
    // 36 pixels.
    Painter p(s, 10, 10, {2, 2, 8, 8});
    p.fillRect({0, 0, 20, 20}, kRed);
    EXPECT_EQ(inkBounds(s), (Rect{12, 12, 18, 18}));
    EXPECT_EQ(countColor(s, kRed), 36);

    p.pushClip({0, 0, 4, 4}); // intersected with the clip in force
    EXPECT_EQ(p.clip(), (Rect{2, 2, 4, 4}));
    p.fillRect({0, 0, 20, 20}, kBlue);
    EXPECT_EQ(countColor(s, kBlue), 4);
    // Shares nothing with the clip in force, so the result is empty and the next fill must leave
    // the count at 4.
    p.pushClip({30, 30, 40, 40});
    EXPECT_TRUE(p.clip().empty());
    p.fillRect(kEverything, kBlue);
    EXPECT_EQ(countColor(s, kBlue), 4);
    p.popClip();
    p.popClip();
    EXPECT_EQ(p.clip(), (Rect{2, 2, 8, 8}));
    p.popClip(); // the painter's own clip stays
    p.fillRect({0, 0, 20, 20}, kBlue);
    EXPECT_EQ(countColor(s, kBlue), 36);
    EXPECT_EQ(inkBounds(s), (Rect{12, 12, 18, 18}));
}

TEST(Painter, EmptyClipDrawsNothing) {
    Surface s(20, 20);
    // Left equals right, so the clip has no width; fill, line and text must each respect that.
    Painter p(s, 0, 0, {5, 5, 5, 10});
    p.fillRect(kEverything, kRed);
    p.line(0, 0, 19, 19, kRed);
    p.drawText("Hello", 0, 5, gfx::Font::defaultUi(), kRed);
    EXPECT_TRUE(inkBounds(s).empty());
}

TEST(Painter, FramesAndStraightLinesArePixelExact) {
    struct Case {
        const char* what;
        void (*draw)(Painter&);
        Rect bounds;
        int pixels;
    };
    // The frame lies inside its rectangle: 100 pixels less the inner 6 by 6 leaves 64. Lines
    // include both end points, so x from 0 to 9 is 10 pixels, and extra thickness grows to the
    // right or upwards from the given coordinates.
    const Case cases[] = {
        {"frame",
         [](Painter& p) {
             p.frameRect({0, 0, 10, 10}, kRed, 2);
         },
         {0, 0, 10, 10},
         64},
        {"horizontal line", [](Painter& p) { p.line(9, 3, 0, 3, kRed); }, {0, 3, 10, 4}, 10},
        {"vertical line", [](Painter& p) { p.line(4, 1, 4, 8, kRed, 2); }, {4, 1, 6, 9}, 16},
        {"thick horizontal", [](Painter& p) { p.line(0, 0, 4, 0, kRed, 3); }, {0, 0, 5, 3}, 15},
        // Slanted lines: one unblended pixel per step along the longer axis.
        {"diagonal", [](Painter& p) { p.line(12, 13, 2, 3, kRed); }, {2, 3, 13, 14}, 11},
        {"shallow", [](Painter& p) { p.line(0, 0, 9, 3, kRed); }, {0, 0, 10, 4}, 10},
        {"steep", [](Painter& p) { p.line(5, 0, 7, 15, kRed); }, {5, 0, 8, 16}, 16},
    };
    for (const Case& c : cases) {
        Surface s(20, 20);
        Painter p(s, 0, 0, kEverything);
        c.draw(p);
        EXPECT_EQ(inkBounds(s), c.bounds) << c.what;
        EXPECT_EQ(countColor(s, kRed), c.pixels) << c.what;
    }
}

TEST(Painter, BevelLightsTopLeftWhenRaised) {
    for (bool raised : {true, false}) {
        Surface s(20, 20);
        Painter p(s, 0, 0, kEverything);
        p.fillRect({0, 0, 20, 20}, gfx::colors::buttonFace);
        p.bevel({2, 2, 12, 12}, raised, 2);
        // A sunken bevel is the raised one with the two colours swapped.
        auto light = opaque(raised ? gfx::colors::buttonLight : gfx::colors::buttonShadow);
        auto dark = opaque(raised ? gfx::colors::buttonShadow : gfx::colors::buttonLight);
        // The rectangle's last pixel is 11, as 12 is exclusive, so ring n runs from 2 + n to 11 -
        // n on both axes.
        for (int ring = 0; ring < 2; ++ring) {
            EXPECT_EQ(pixelUp(s, 2 + ring, 11 - ring), light) << "top-left corner";
            EXPECT_EQ(pixelUp(s, 6, 11 - ring), light) << "top edge";
            EXPECT_EQ(pixelUp(s, 2 + ring, 6), light) << "left edge";
            EXPECT_EQ(pixelUp(s, 6, 2 + ring), dark) << "bottom edge";
            EXPECT_EQ(pixelUp(s, 11 - ring, 6), dark) << "right edge";
            EXPECT_EQ(pixelUp(s, 11 - ring, 2 + ring), dark) << "bottom-right corner";
        }
        EXPECT_EQ(pixelUp(s, 6, 6), opaque(gfx::colors::buttonFace)) << "inside untouched";
        EXPECT_EQ(pixelUp(s, 12, 12), opaque(gfx::colors::buttonFace)) << "outside untouched";
    }
}
