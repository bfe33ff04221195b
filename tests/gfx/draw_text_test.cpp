/*
 * Checks text drawing by painting on small off-screen surfaces and examining the pixels, mostly
 * through the bounding box of the ink. Expected positions come from the font's own metrics and the
 * measuring functions, so the tests do not depend on one font's exact size. Y grows upward, and a
 * rectangle's right and top edges lie just outside it.
 */
#include "gfx/gfx.h"
#include "surface_probe.h"

#include <gtest/gtest.h>
#include <pmwin.h>

using gfx::Font;
using gfx::Painter;
using gfx::Rect;
using gfx::Surface;
using gfxtest::inkBounds;

namespace {

// A clip larger than the surfaces used here, so any clipping seen comes from the drawing call
// itself.
const Rect kEverything{-1000, -1000, 1000, 1000};

// Draws on a fresh surface, so the result is the ink of this one call, and an empty rectangle
// means nothing was painted. The height, if asked for, is what the drawing call returned.
Rect inkOfText(const char* text, const Rect& r, unsigned flags, int* height = nullptr) {
    Surface s(200, 100);
    Painter p(s, 0, 0, kEverything);
    int h = p.drawTextInRect(text, r, flags, Font::defaultUi(), gfx::colors::black);
    if (height)
        *height = h;
    return inkBounds(s);
}

// Pixels that differ between two surfaces, as a bounding box.
Rect difference(const Surface& a, const Surface& b) {
    // Starts empty and grows by one-pixel rectangles, so equal surfaces give an empty box. Both
    // must have the same size, as the loops run over the first one's.
    Rect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (gfxtest::pixelUp(a, x, y) != gfxtest::pixelUp(b, x, y))
                box = box.unite({x, y, x + 1, y + 1});
    return box;
}

} // namespace

TEST(DrawText, SitsOnTheBaseline) {
    Font font = Font::defaultUi();
    Surface s(100, 40);
    Painter p(s, 3, 4, kEverything);
    p.drawText("HHH", 10, 12, font, gfx::colors::black);
    // Takes the painter's origin of 3,4 back out, so the numbers below are in the coordinates
    // given to drawText.
    Rect ink = inkBounds(s).offset(-3, -4);
    EXPECT_EQ(ink.yBottom, 12) << "flat letters end on the baseline row";
    EXPECT_LE(ink.yTop, 12 + font.ascent());
    EXPECT_GE(ink.xLeft, 10);
    // Leaves two pixels for the blank margin a glyph may have on its left.
    EXPECT_LE(ink.xLeft, 12);
    EXPECT_LE(ink.xRight, 10 + gfx::textWidth("HHH", font));
}

TEST(DrawTextInRect, AlignsByFlags) {
    const Rect r{20, 10, 180, 90};
    const char* text = "Align me";
    int height = 0;
    Rect topLeft = inkOfText(text, r, DT_LEFT | DT_TOP, &height);
    gfx::Size extent = gfx::textExtent(text, r.width(), 0, Font::defaultUi());
    EXPECT_EQ(height, extent.cy);
    EXPECT_EQ(height, Font::defaultUi().height());
    // The room left over around the text. In this 160x80 rectangle, a text of 60x14 would leave
    // 100 and 66, so DT_RIGHT moves it by 100, DT_BOTTOM by -66 and DT_VCENTER by -33.
    const int spareX = r.width() - extent.cx, spareY = r.height() - extent.cy;
    struct Case {
        unsigned flags;
        int dx, dy;
    };
    const Case cases[] = {
        {DT_CENTER, spareX / 2, 0},
        {DT_RIGHT, spareX, 0},
        {DT_VCENTER, 0, -(spareY / 2)},
        {DT_BOTTOM, 0, -spareY},
        {DT_RIGHT | DT_BOTTOM, spareX, -spareY},
        {DT_CENTER | DT_VCENTER, spareX / 2, -(spareY / 2)},
    };
    // Alignment may only shift the picture, so each case must equal the top-left one moved by
    // whole pixels.
    for (const Case& c : cases)
        EXPECT_EQ(inkOfText(text, r, c.flags), topLeft.offset(c.dx, c.dy)) << c.flags;
    EXPECT_GE(topLeft.xLeft, r.xLeft);
    EXPECT_LE(topLeft.yTop, r.yTop);
}

TEST(DrawTextInRect, WordBreakWrapsInsideTheRectangle) {
    const char* text = "several short words that cannot fit on one narrow line";
    const Rect narrow{10, 0, 90, 100};
    int wrapped = 0, single = 0;
    Rect ink = inkOfText(text, narrow, DT_WORDBREAK, &wrapped);
    Rect clipped = inkOfText(text, narrow, 0, &single);
    int line = Font::defaultUi().height();
    EXPECT_EQ(single, line);
    EXPECT_GE(wrapped, 4 * line);
    EXPECT_EQ(wrapped % line, 0);
    EXPECT_EQ(ink.intersect(narrow), ink);
    EXPECT_EQ(clipped.intersect(narrow), clipped) << "text is clipped to the rectangle";
    // One line less than above, since the ink need not reach the top of the first line or the
    // bottom of the last.
    EXPECT_GE(ink.height(), 3 * line);
    gfx::Size extent = gfx::textExtent(text, narrow.width(), DT_WORDBREAK, Font::defaultUi());
    EXPECT_EQ(extent.cy, wrapped);
    EXPECT_LE(extent.cx, narrow.width());

    int twoLines = 0;
    inkOfText("first\nsecond", narrow, 0, &twoLines);
    EXPECT_EQ(twoLines, 2 * line) << "line feeds break without DT_WORDBREAK too";
}

TEST(DrawTextInRect, MnemonicUnderlinesItsLetterOnly) {
    Font font = Font::defaultUi();
    const Rect r{10, 10, 190, 40};
    Surface plain(200, 50), marked(200, 50);
    Painter(plain, 0, 0, kEverything).drawTextInRect("File", r, 0, font, gfx::colors::black);
    int h = Painter(marked, 0, 0, kEverything)
                .drawTextInRect("~File", r, DT_MNEMONIC, font, gfx::colors::black);
    EXPECT_EQ(h, font.height());
    // Both texts show the same letters, so the pixels that differ are the underline alone.
    Rect underline = difference(plain, marked);
    ASSERT_FALSE(underline.empty());
    // Without alignment flags the text hangs from the top of the rectangle, so the baseline is one
    // ascent below it.
    int baseline = r.yTop - font.ascent();
    // The box's top edge is exclusive, hence the 1: with the baseline at 26 and an offset of 2,
    // the line's highest row is 24 and the edge 25.
    EXPECT_EQ(underline.yTop, baseline - font.underlineOffset() + 1);
    EXPECT_EQ(underline.height(), font.underlineThickness());
    EXPECT_EQ(underline.xLeft, r.xLeft);
    EXPECT_EQ(underline.width(), gfx::TextLine("File", font).xOfIndex(1));
    // If the underline were blended or touched the letter, it would add fewer black pixels than
    // its area.
    EXPECT_EQ(gfxtest::countColor(marked, gfx::colors::black) -
                  gfxtest::countColor(plain, gfx::colors::black),
              underline.width() * underline.height())
        << "a solid, crisp underline";
}

TEST(DrawTextInRect, DoubleTildeIsALiteralTilde) {
    Font font = Font::defaultUi();
    const Rect r{0, 0, 200, 30};
    Surface expected(200, 30), actual(200, 30);
    // Without DT_MNEMONIC tildes are ordinary characters, which gives the picture to match. The
    // last tilde has no letter after it and must stay visible in both.
    Painter(expected, 0, 0, kEverything).drawTextInRect("a~b ~", r, 0, font, 0);
    Painter(actual, 0, 0, kEverything).drawTextInRect("a~~b ~", r, DT_MNEMONIC, font, 0);
    EXPECT_TRUE(difference(expected, actual).empty());
}

TEST(DrawTextInRect, QueryExtentAndEmptyTextDrawNothing) {
    int h = 0;
    // The height is still reported although nothing is painted; empty text further down has height
    // 0.
    EXPECT_TRUE(inkOfText("measured", {0, 0, 100, 50}, DT_QUERYEXTENT, &h).empty());
    EXPECT_EQ(h, Font::defaultUi().height());
    EXPECT_TRUE(inkOfText("", {0, 0, 100, 50}, 0, &h).empty());
    EXPECT_EQ(h, 0);
}

TEST(DrawTextLineRange, PaintsOnlyTheSelectedPart) {
    Font font = Font::monospace();
    gfx::TextLine line("select this part", font);
    Surface s(300, 30);
    Painter p(s, 0, 0, kEverything);
    // The range from 7 up to but not including 11 is the word "this". The band around it reaches
    // one ascent above the baseline and one descent below.
    const int x = 5, baseline = 10, top = 10 + font.ascent(), bottom = 10 - font.descent();
    p.drawTextLineRange(line, x, baseline, 7, 11, gfx::colors::highlightText,
                        gfx::colors::highlightBackground, top, bottom);
    Rect expected{x + line.xOfIndex(7), bottom, x + line.xOfIndex(11), top};
    EXPECT_EQ(inkBounds(s), expected);
    int highlighted = gfxtest::countColor(s, gfx::colors::highlightBackground);
    // Glyph pixels replace some of the background, so its count lies between half the band and all
    // of it.
    EXPECT_LT(highlighted, expected.width() * expected.height()) << "the text shows through";
    EXPECT_GT(highlighted, expected.width() * expected.height() / 2);
}
