// The parts of a first picture that must be sent to a window the server has
// filled with white.
#include "host/x11/painted_areas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using host::x11::paintedAreas;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGrey = 0xFFC0C0C0;

struct Picture {
    int width, height, rowPixels;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h, int pad = 0)
        : width(w), height(h), rowPixels(w + pad),
          pixels(static_cast<std::size_t>((w + pad) * h), kWhite) {}
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * rowPixels + x)]; }
    void fill(int x0, int y0, int x1, int y1, std::uint32_t colour = kGrey) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                at(x, y) = colour;
    }
};

long areaOf(const std::vector<gfx::Rect>& rects) {
    long sum = 0;
    for (const auto& r : rects)
        sum += static_cast<long>(r.width()) * r.height();
    return sum;
}

// Every pixel that is not white lies in exactly one rectangle, and no
// rectangle leaves the area asked about.
void expectCovers(Picture& p, const gfx::Rect& area, const std::vector<gfx::Rect>& rects,
                  const std::string& name) {
    std::vector<int> hits(p.pixels.size(), 0);
    for (const auto& r : rects) {
        ASSERT_FALSE(r.empty()) << name;
        ASSERT_TRUE(r.xLeft >= area.xLeft && r.xRight <= area.xRight && r.yBottom >= area.yBottom &&
                    r.yTop <= area.yTop)
            << name;
        for (int y = r.yBottom; y < r.yTop; ++y)
            for (int x = r.xLeft; x < r.xRight; ++x)
                hits[static_cast<std::size_t>(y * p.rowPixels + x)]++;
    }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int h = hits[static_cast<std::size_t>(y * p.rowPixels + x)];
            ASSERT_LE(h, 1) << name << ": overlap at " << x << "," << y;
            if (area.contains(x, y) && p.at(x, y) != kWhite) {
                ASSERT_EQ(h, 1) << name << ": missed " << x << "," << y;
            }
        }
}

TEST(PaintedAreas, CoverWhatIsNotWhiteAndLittleElse) {
    struct Case {
        std::string name;
        Picture picture;
        gfx::Rect area;
        long mostArea; // of the rectangles together
    };
    std::vector<Case> cases;
    {
        // A window as the program draws it: a bar at the top, a border, a
        // scroll bar on the right, text in the top corner, a field below.
        Picture p(400, 300, 16);
        p.fill(0, 0, 400, 20);
        p.fill(0, 0, 2, 300);
        p.fill(370, 20, 400, 300);
        p.fill(4, 24, 12, 36, 0xFF000000);
        p.fill(0, 280, 400, 300);
        cases.push_back({"window", p, {0, 0, 400, 300}, 400L * 300 / 4});
    }
    cases.push_back({"all white", Picture(300, 50), {0, 0, 300, 50}, 0});
    {
        // No white gap worth a rectangle of its own: sent as it is.
        Picture p(64, 20);
        for (int x = 0; x < 64; x += 8)
            p.fill(x, 0, x + 1, 20);
        cases.push_back({"narrow gaps", p, {0, 0, 64, 20}, 64L * 20});
    }
    {
        // Only part of the picture asked about; paint outside it is not sent.
        Picture p(200, 100, 3);
        p.fill(0, 0, 200, 100, 0xFF102030);
        p.fill(20, 10, 180, 90, kWhite);
        p.fill(100, 50, 101, 51);
        cases.push_back({"inner area", p, {20, 10, 180, 90}, 160L * 8});
    }
    {
        // Rows that end off the band size, and a last pixel of colour.
        Picture p(100, 13);
        p.at(99, 12) = 0xFF000000;
        cases.push_back({"last pixel", p, {0, 0, 100, 13}, 100L * 5});
    }
    for (auto& c : cases) {
        auto rects = paintedAreas(c.picture.pixels.data(), c.picture.rowPixels, c.area);
        expectCovers(c.picture, c.area, rects, c.name);
        EXPECT_LE(areaOf(rects), c.mostArea) << c.name;
    }
}

TEST(PaintedAreas, StripsDownTheSidesComeAsFewRectangles) {
    Picture p(500, 400);
    p.fill(0, 0, 3, 400);
    p.fill(470, 0, 500, 400);
    auto rects = paintedAreas(p.pixels.data(), p.rowPixels, {0, 0, 500, 400});
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (gfx::Rect{0, 0, 3, 400}));
    EXPECT_EQ(rects[1], (gfx::Rect{470, 0, 500, 400}));
}

} // namespace
