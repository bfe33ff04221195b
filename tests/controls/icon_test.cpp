// The icons the platform draws itself are drawn at the screen's own
// resolution, not enlarged from a small picture.
#include "controls/system_icons.h"
#include "gfx/gfx.h"

#include <gtest/gtest.h>

namespace {

// How many of the aligned 2 x 2 pixel blocks of a 2x surface hold more than
// one colour. A picture enlarged from units has none.
int finerThanUnits(const gfx::Surface& s) {
    int blocks = 0;
    for (int y = 0; y + 1 < s.pixelHeight(); y += 2)
        for (int x = 0; x + 1 < s.pixelWidth(); x += 2) {
            std::uint32_t c = s.pixel(x, y);
            blocks +=
                s.pixel(x + 1, y) != c || s.pixel(x, y + 1) != c || s.pixel(x + 1, y + 1) != c;
        }
    return blocks;
}

TEST(SystemIcons, AreDrawnWithTheScreensOwnPixels) {
    for (auto icon : {pm::dialogs::SystemIcon::Error, pm::dialogs::SystemIcon::Warning}) {
        gfx::Surface s(32, 32, 2.0);
        gfx::Rect all{0, 0, 32, 32};
        gfx::Painter p(s, 0, 0, all);
        p.fillRect(all, gfx::colors::white);
        pm::dialogs::drawSystemIcon(p, all, icon);
        // Every edge of the round or slanted outline crosses blocks.
        EXPECT_GT(finerThanUnits(s), 40) << static_cast<int>(icon);
    }
}

} // namespace
