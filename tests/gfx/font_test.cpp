/*
 * Checks how a font name made of a size, a dot, a face and style words turns into a usable font.
 * The first test covers parsing alone and compares the whole FontRequest; the others go through
 * Font::fromName and look at metrics, resolved family, style flags and sharing between copies. The
 * expected families are Liberation and DejaVu ones, so those have to be installed where the tests
 * run.
 */
#include "gfx/font_name.h"
#include "gfx/gfx.h"

#include <gtest/gtest.h>

using gfx::Font;
using gfx::FontRequest;

TEST(FontName, ParsesSizeFaceAndStyle) {
    struct Case {
        const char* name;
        // In order: points, the face as asked for, the family to load for it, bold, italic.
        FontRequest expected;
    };
    // Faces match without regard to case, yet keep their spelling: "arial" stays "arial" and loads
    // Liberation Sans. A face with no substitute, such as DejaVu Serif, is its own family.
    const Case cases[] = {
        {"14.Times New Roman Bold", {14, "Times New Roman", "Liberation Serif", true, false}},
        {"9.WarpSans", {9, "WarpSans", "DejaVu Sans", false, false}},
        {"10.System VIO", {10, "System VIO", "DejaVu Sans Mono", false, false}},
        {"8.System Monospaced", {8, "System Monospaced", "DejaVu Sans Mono", false, false}},
        {"10.System Proportional", {10, "System Proportional", "DejaVu Sans", false, false}},
        {"8.Helv", {8, "Helv", "Liberation Sans", false, false}},
        {"12.Helvetica Bold Italic", {12, "Helvetica", "Liberation Sans", true, true}},
        {"11.arial italic", {11, "arial", "Liberation Sans", false, true}},
        {"10.Courier", {10, "Courier", "Liberation Mono", false, false}},
        {"10.Courier New Bold", {10, "Courier New", "Liberation Mono", true, false}},
        {"12.Tms Rmn", {12, "Tms Rmn", "Liberation Serif", false, false}},
        {"9.WarpSans Bold", {9, "WarpSans", "DejaVu Sans", true, false}},
        {"12.DejaVu Serif", {12, "DejaVu Serif", "DejaVu Serif", false, false}},
        // No size: that of the default UI font; no face: the UI face.
        {"Helv", {9, "Helv", "Liberation Sans", false, false}},
        {"20.", {20, "", "DejaVu Sans", false, false}},
        {"  7.Courier  ", {7, "Courier", "Liberation Mono", false, false}},
        // A style word on its own is taken as a face name.
        {"10.Bold", {10, "Bold", "Bold", false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::parseFontName(c.name), c.expected) << c.name;
}

TEST(Font, MetricsAreSane) {
    for (const char* name : {"9.WarpSans", "10.System VIO", "14.Times New Roman Bold", "8.Helv",
                             "24.Courier Italic"}) {
        Font f = Font::fromName(name);
        SCOPED_TRACE(name);
        // The name given back is the one asked for, not that of the substitute.
        EXPECT_EQ(f.name(), name);
        EXPECT_GT(f.ascent(), 0);
        EXPECT_GE(f.descent(), 0);
        EXPECT_GE(f.height(), f.ascent() + f.descent());
        EXPECT_GT(f.averageCharWidth(), 0);
        EXPECT_GE(f.maxCharWidth(), f.averageCharWidth());
        EXPECT_GE(f.underlineOffset(), 1);
        // The underline may end at most one pixel below the descent: with a descent of 3, offset 2
        // and thickness 2 just pass.
        EXPECT_LE(f.underlineOffset() + f.underlineThickness(), f.descent() + 1);
    }
}

TEST(Font, FacesResolveToInstalledSubstitutes) {
    struct Case {
        const char* name;
        const char* family;
        bool bold, italic, mono;
    };
    const Case cases[] = {
        {"14.Times New Roman Bold", "Liberation Serif", true, false, false},
        {"10.Helv", "Liberation Sans", false, false, false},
        {"10.Courier Italic", "Liberation Mono", false, true, true},
        {"10.System VIO", "DejaVu Sans Mono", false, false, true},
        {"9.WarpSans", "DejaVu Sans", false, false, false},
    };
    for (const Case& c : cases) {
        Font f = Font::fromName(c.name);
        EXPECT_EQ(f.familyName(), c.family) << c.name;
        EXPECT_EQ(f.isBold(), c.bold) << c.name;
        EXPECT_EQ(f.isItalic(), c.italic) << c.name;
        EXPECT_EQ(f.isMonospace(), c.mono) << c.name;
    }
}

TEST(Font, SizesArePointsAt96Dpi) {
    // 14 pt at 96 dpi is 18.7 px: a line of Liberation Serif is about 21 px.
    Font big = Font::fromName("14.Times New Roman");
    EXPECT_EQ(big.points(), 14);
    EXPECT_GE(big.height(), 19);
    EXPECT_LE(big.height(), 24);
    Font ui = Font::defaultUi();
    EXPECT_EQ(ui.familyName(), "DejaVu Sans");
    EXPECT_EQ(ui.points(), 9);
    // 9 pt at 96 dpi is 12 px, and a line is no lower than that.
    EXPECT_GE(ui.height(), 12);
    EXPECT_LE(ui.height(), 16);
    Font mono = Font::monospace();
    EXPECT_EQ(mono.familyName(), "DejaVu Sans Mono");
    EXPECT_EQ(mono.points(), 10);
    // Exact only with whole-pixel advances: at 8.4 px each, ten letters take 84 px, but ten
    // rounded widths make 80.
    EXPECT_EQ(gfx::textWidth("MMMMMMMMMM", mono), 10 * gfx::textWidth("i", mono));
}

TEST(Font, CopiesShareTheSameFace) {
    Font a = Font::fromName("12.Helv Bold");
    Font b = a;
    // Assigning to the copy must leave a with its own face.
    b = Font::defaultUi();
    EXPECT_EQ(a.name(), "12.Helv Bold");
    EXPECT_EQ(b.name(), Font::defaultUi().name());
    EXPECT_EQ(a.pangoDescription(), Font::fromName("12.Helv Bold").pangoDescription());
}
