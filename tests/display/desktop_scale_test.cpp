// The desktop's scale as X resources give it, and units turned into pixels
// and back.
#include "host/sdl/desktop_scale.h"
#include "host/x11/screens_ahead.h"

#include <gtest/gtest.h>

namespace {

using host::sdl::DesktopScale;
using host::x11::scaleFromResources;

TEST(DesktopScale, ComesFromXftDpi) {
    struct Case {
        const char* resources;
        std::optional<double> scale;
    } cases[] = {
        {"Xft.dpi:\t96\n", 1.0},
        {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2.0},
        {"Xft.dpi: 144", 1.5},
        {"Xft.dpi:\t72\n", 1.0},   // never below 1
        {"Xft.dpi:\t9600\n", 4.0}, // nor past 4
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"*Xft.dpi:\t192\n", std::nullopt}, // only a name of its own line
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaleFromResources(c.resources), c.scale) << c.resources;
}

TEST(DesktopScale, PixelsCoverTheirUnitsAndPointsFindTheirUnit) {
    DesktopScale s(1.5);
    EXPECT_EQ(s.toPixels(0), 0);
    EXPECT_EQ(s.toPixels(3), 5); // 4.5 pixels: the half one too
    EXPECT_EQ(s.toPixels(4), 6);
    EXPECT_EQ(s.toUnits(5), 3);
    EXPECT_EQ(s.toUnits(4), 2); // the pixel at 4 lies in the unit at 2
    EXPECT_EQ(s.toUnits(-1), -1);
    DesktopScale eleven(1.1);
    EXPECT_EQ(eleven.toPixels(30), 33);
    EXPECT_EQ(eleven.toUnits(33), 30);
}

} // namespace
