/*
 * Walks an area from its upper edge in bands of a few rows and turns each into at most two
 * rectangles, leaving out the widest run of columns that is white in all the band's rows.
 * Rectangles that continue one from the band above with the same sides are merged into it, so a
 * tall block comes out as one rectangle.
 */
#include "host/x11/painted_areas.h"

#include <algorithm>

namespace host::x11 {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Rows looked at together: a band is split around its widest white gap.
constexpr int kBandRows = 8;
// A gap narrower than this is sent anyway: one rectangle costs less.
constexpr int kWorthSkipping = 32;

struct Split {
    gfx::Rect left, right; // either may be empty
};

Split splitBand(const std::uint32_t* pixels, int rowPixels, const gfx::Rect& band,
                std::vector<char>& white) {
    const int width = band.width();
    // One flag per column, cleared by the first pixel in it that is not white. The caller's buffer
    // is reused from band to band.
    white.assign(static_cast<std::size_t>(width), 1);
    for (int y = band.yBottom; y < band.yTop; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rowPixels + band.xLeft;
        for (int x = 0; x < width; ++x)
            white[static_cast<std::size_t>(x)] &= row[x] == kWhite;
    }
    int bestStart = 0, bestLength = 0;
    for (int x = 0; x < width;) {
        if (!white[static_cast<std::size_t>(x)]) {
            ++x;
            continue;
        }
        int start = x;
        while (x < width && white[static_cast<std::size_t>(x)])
            ++x;
        if (x - start > bestLength) {
            bestStart = start;
            bestLength = x - start;
        }
    }
    // Nothing to send: the band is all white, or has no width.
    if (bestLength == width)
        return {};
    if (bestLength < kWorthSkipping)
        return {band, {}};
    // With columns 0 to 9 and 60 to 99 of 100 painted, the gap starts at 10 and is 50 long, giving
    // 0..10 and 60..100. A gap at an edge leaves one side empty, which add() drops.
    gfx::Rect left{band.xLeft, band.yBottom, band.xLeft + bestStart, band.yTop};
    gfx::Rect right{band.xLeft + bestStart + bestLength, band.yBottom, band.xRight, band.yTop};
    return {left, right};
}

// Extends a rectangle of the band above when it has the same sides.
void add(std::vector<gfx::Rect>& out, std::size_t bandStart, const gfx::Rect& r) {
    if (r.empty())
        return;
    // Bands 0..8 and 8..16 with equal sides become one rectangle 0..16.
    for (std::size_t i = 0; i < bandStart; ++i) {
        gfx::Rect& above = out[i];
        if (above.yTop == r.yBottom && above.xLeft == r.xLeft && above.xRight == r.xRight) {
            above.yTop = r.yTop;
            return;
        }
    }
    out.push_back(r);
}

} // namespace

std::vector<gfx::Rect> paintedAreas(const std::uint32_t* pixels, int rowPixels,
                                    const gfx::Rect& area) {
    std::vector<gfx::Rect> out;
    std::vector<char> white;
    for (int y = area.yBottom; y < area.yTop; y += kBandRows) {
        gfx::Rect band{area.xLeft, y, area.xRight, std::min(area.yTop, y + kBandRows)};
        Split s = splitBand(pixels, rowPixels, band, white);
        const std::size_t bandStart = out.size();
        add(out, bandStart, s.left);
        add(out, bandStart, s.right);
    }
    return out;
}

} // namespace host::x11
