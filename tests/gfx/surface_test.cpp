/*
 * Checks the pixel memory behind the drawing: its first content, resizing, copying, PNG output,
 * scaling and shared segments, along with how images are drawn into it. Most tests paint known
 * colours through a Painter and read them back with pixel(), whose rows count from the top, while
 * the painter's y runs upwards. The shared memory test also attaches the segment by its id, to see
 * the same bytes from outside the surface.
 */
#include "gfx/gfx.h"
#include "surface_probe.h"

#include <cairo.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/shm.h>

using gfx::Painter;
using gfx::Surface;
using gfxtest::opaque;

namespace {
const gfx::Rect kEverything{-1000, -1000, 1000, 1000};

// Paints each surface row (counted from the top) in its own grey level.
void paintRows(Surface& s) {
    Painter p(s, 0, 0, kEverything);
    for (int row = 0; row < s.height(); ++row) {
        // Window y 0 is the bottom row, so the row number is flipped.
        int y = s.height() - 1 - row;
        // Ten grey levels a row: row 9 is 0x5A5A5A. From row 26 on the product passes 255 and
        // would carry into the next colour byte, so this suits small surfaces only.
        p.fillRect({0, y, s.width(), y + 1}, 0x010101u * static_cast<unsigned>(row * 10));
    }
}
std::uint32_t rowColor(int row) {
    return opaque(0x010101u * static_cast<unsigned>(row * 10));
}
} // namespace

TEST(Surface, StartsWhite) {
    Surface s(3, 2);
    EXPECT_EQ(s.pixel(0, 0), opaque(0xFFFFFF));
    EXPECT_EQ(s.pixel(2, 1), opaque(0xFFFFFF));
    EXPECT_EQ(s.pixel(3, 0), 0u) << "outside reads as nothing";
    // The stride is in bytes and may be larger than the pixels need.
    EXPECT_GE(s.stride(), 3 * 4);
}

TEST(Surface, ResizeKeepsTopLeftAndWhitensNewArea) {
    Surface s(10, 10);
    paintRows(s);
    // Grows to the right and downwards as seen from the top: (12, 3) and (3, 12) lie in the new
    // area, and the old rows keep their numbers.
    s.resize(14, 16);
    EXPECT_EQ(s.width(), 14);
    EXPECT_EQ(s.height(), 16);
    EXPECT_EQ(s.pixel(0, 0), rowColor(0));
    EXPECT_EQ(s.pixel(9, 9), rowColor(9));
    EXPECT_EQ(s.pixel(12, 3), opaque(0xFFFFFF));
    EXPECT_EQ(s.pixel(3, 12), opaque(0xFFFFFF));
    s.resize(4, 5);
    EXPECT_EQ(s.pixel(3, 4), rowColor(4));
}

TEST(Surface, BlitScrollsOwnContentBothWays) {
    struct Case {
        int srcY, dstY;
    };
    // Source and target overlap, so the copying order matters. Moving down by 2 from the top row
    // on, row 2 would be overwritten by row 0 before it is copied to row 4.
    for (Case c : {Case{2, 0}, Case{0, 2}}) {
        Surface s(6, 10);
        paintRows(s);
        s.blit(s, 0, c.srcY, 6, 8, 0, c.dstY);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(s.pixel(5, c.dstY + i), rowColor(c.srcY + i)) << c.srcY << "->" << c.dstY;
    }
}

TEST(Surface, BlitIsClippedToBothSurfaces) {
    Surface from(4, 4);
    paintRows(from);
    Surface to(5, 5);
    // Source column 0 lands on column 4, the last of the target, so that is the only column
    // written; column 3 would need source column -1 and stays white. Source rows 0 to 2 land on
    // rows 2 to 4.
    to.blit(from, -1, 0, 10, 10, 3, 2); // source column -1 does not exist
    EXPECT_EQ(to.pixel(4, 2), rowColor(0));
    EXPECT_EQ(to.pixel(4, 4), rowColor(2));
    EXPECT_EQ(to.pixel(3, 2), opaque(0xFFFFFF));
    // Target column 5 is the first one past the right edge; in the next call, four columns from -4
    // end just before column 0.
    to.blit(from, 0, 0, 4, 4, 5, 0); // entirely outside
    to.blit(from, 0, 0, 4, 4, -4, 0);
    EXPECT_EQ(to.pixel(0, 0), opaque(0xFFFFFF));
}

TEST(Surface, WritesPng) {
    Surface s(7, 5);
    paintRows(s);
    std::string path = "gfx-surface-test.png";
    ASSERT_TRUE(s.writePng(path));
    // Read back with cairo itself, so that the file is known to be a valid PNG of the right size.
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 7);
    EXPECT_EQ(cairo_image_surface_get_height(back), 5);
    cairo_surface_destroy(back);
    std::filesystem::remove(path);
    EXPECT_FALSE(s.writePng("/nonexistent-dir/x.png"));
}

TEST(Painter, ImageEnlargedByWholeFactorStaysCrisp) {
    // Non-premultiplied, row 0 on top: red, green / blue, half-transparent black.
    const std::uint32_t image[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80000000};
    Surface s(8, 8);
    Painter p(s, 0, 0, kEverything);
    // Each image pixel becomes a 3 by 3 block. The target's y from 0 to 6 is rows 2 to 7 from the
    // top, so red fills rows 2 to 4 and blue rows 5 to 7, with the second image column starting at
    // column 3.
    p.drawImage(image, 2, 2, {0, 0, 6, 6}); // three times, at the surface's bottom-left
    EXPECT_EQ(s.pixel(0, 2), opaque(0xFF0000));
    EXPECT_EQ(s.pixel(2, 4), opaque(0xFF0000));
    EXPECT_EQ(s.pixel(3, 2), opaque(0x00FF00));
    EXPECT_EQ(s.pixel(2, 5), opaque(0x0000FF));
    EXPECT_EQ(s.pixel(2, 7), opaque(0x0000FF));
    // Half-covering black over white is mid grey.
    std::uint32_t grey = s.pixel(4, 6) & 0xFF;
    // Alpha 0x80 leaves 255 - 128 = 127 of the white; the margin allows for rounding.
    EXPECT_NEAR(grey, 0x7F, 2);
    EXPECT_EQ(s.pixel(6, 6), opaque(0xFFFFFF)) << "nothing outside the target";
}

TEST(Painter, ImageAtOtherScalesIsSmoothed) {
    const std::uint32_t image[] = {0xFF000000, 0xFFFFFFFF};
    Surface s(3, 1);
    Painter p(s, 0, 0, kEverything);
    // Two pixels over three: the middle one takes half of each and must be a blend, while the
    // outer ones keep their pure colour and do not fade into the background. The range for the
    // blend is wide, as its exact value depends on the filter.
    p.drawImage(image, 2, 1, {0, 0, 3, 1});
    EXPECT_EQ(s.pixel(0, 0), opaque(0x000000));
    EXPECT_EQ(s.pixel(2, 0), opaque(0xFFFFFF));
    std::uint32_t mid = s.pixel(1, 0) & 0xFF;
    EXPECT_GT(mid, 0x40u);
    EXPECT_LT(mid, 0xC0u);
}

// At any scale, side-by-side rectangles one unit wide cover the row's pixels
// between them, each pixel wholly one colour: no gap, no blended seam.
TEST(Surface, ScaledRectanglesMeetWithoutSeams) {
    for (double scale : {1.0, 1.25, 1.5, 2.0, 2.5}) {
        Surface s(7, 3, scale);
        EXPECT_EQ(s.width(), 7);
        // A part of a pixel takes a whole one: 7 units at 1.25 are 8.75, so 9 pixels. The small
        // subtraction keeps floating-point noise from adding another.
        EXPECT_EQ(s.pixelWidth(), static_cast<int>(std::ceil(7 * scale - 1e-6))) << scale;
        {
            Painter p(s, 0, 0, kEverything);
            for (int x = 0; x < 7; ++x)
                p.fillRect({x, 0, x + 1, 3}, x % 2 ? 0xFF0000u : 0x0000FFu);
        }
        // Pixels whose centre lies within the units (a last half pixel
        // belongs to no unit).
        for (int px = 0; px + 0.5 < 7 * scale; ++px) {
            std::uint32_t c = s.pixel(px, 1);
            EXPECT_TRUE(c == opaque(0xFF0000) || c == opaque(0x0000FF))
                << "scale " << scale << " pixel " << px << " is " << std::hex << c;
        }
    }
}

TEST(Surface, AnAreaInUnitsCoversItsPixels) {
    struct Case {
        double scale;
        gfx::Rect units, pixels;
    } cases[] = {
        {1.0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {2.0, {1, 2, 3, 4}, {2, 4, 6, 8}},
        {1.5, {1, 1, 2, 2}, {1, 1, 3, 3}}, // halves widen to whole pixels
        {1.5, {0, 0, 10, 10}, {0, 0, 15, 15}},
        {2.0, {8, 8, 20, 20}, {16, 16, 20, 20}}, // within the surface
    };
    // At 1.5, units 1 to 2 are pixels 1.5 to 3 and widen to 1 to 3. At 2.0 the last case would
    // reach 40, but the surface ends at pixel 20.
    for (const Case& c : cases) {
        Surface s(10, 10, c.scale);
        EXPECT_EQ(s.pixelArea(c.units), c.pixels) << c.scale;
    }
}

namespace {
// What another process attaching the segment would see: the pixel at x, y.
std::uint32_t seenThroughSegment(int id, const Surface& s, int x, int yFromTop) {
    void* p = shmat(id, nullptr, SHM_RDONLY);
    // shmat reports failure as -1, not as null. The 0 returned then cannot be mistaken for an
    // opaque pixel.
    if (p == reinterpret_cast<void*>(-1))
        return 0;
    std::uint32_t v;
    std::memcpy(&v, static_cast<const std::uint8_t*>(p) + yFromTop * s.stride() + x * 4, 4);
    // A removed System V segment lives on until its last detach, so an attachment left here would
    // upset the later checks that it is gone.
    shmdt(p);
    return v;
}
bool segmentExists(int id) {
    shmid_ds info;
    return shmctl(id, IPC_STAT, &info) == 0;
}
} // namespace

TEST(Surface, SharedPixelsAreTheSegmentsAndGoWithTheSurface) {
    // Held by pointer so that the test can end the surface's life and then still ask about its
    // segment.
    auto s = std::make_unique<Surface>(6, 4, 1.0, Surface::Memory::Shared);
    int id = s->sharedMemoryId();
    ASSERT_GE(id, 0) << "this system gives System V shared memory";
    {
        Painter p(*s, 0, 0, kEverything);
        p.fillRect({2, 0, 3, 1}, 0x123456); // bottom row, third column
    }
    EXPECT_EQ(s->pixel(2, 3), opaque(0x123456));
    EXPECT_EQ(seenThroughSegment(id, *s, 2, 3), opaque(0x123456));
    EXPECT_EQ(seenThroughSegment(id, *s, 0, 0), opaque(0xFFFFFF)) << "starts white";

    // A new size is new memory, shared again; the old segment is gone.
    s->resize(8, 5);
    int next = s->sharedMemoryId();
    ASSERT_GE(next, 0);
    EXPECT_NE(next, id);
    EXPECT_FALSE(segmentExists(id));
    EXPECT_EQ(seenThroughSegment(next, *s, 2, 3), opaque(0x123456)) << "content kept";

    s.reset();
    EXPECT_FALSE(segmentExists(next)) << "nothing outlives the surface";
}

TEST(Surface, PrivatePixelsHaveNoSegment) {
    // Without a Memory argument the pixels are private, and -1 stands for no segment.
    Surface s(6, 4);
    EXPECT_EQ(s.sharedMemoryId(), -1);
}
