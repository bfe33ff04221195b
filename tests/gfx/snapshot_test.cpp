// Draws a small dialog-like scene and writes it to gfx-snapshot.png in the
// working directory, for a person to look at; the checks here cover what a
// machine can tell about it.
#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "surface_probe.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pmwin.h>

using gfx::Font;
using gfx::Painter;
using gfx::Rect;

namespace {

const char* const kScripts[] = {
    "Latin: Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e, \xC3\x86r\xC3\xB8sk\xC3\xB8"
    "bing",
    "Greek: \xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
    "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5",
    "Cyrillic: \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80",
    "CJK: \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C "
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
};

// A 4x4 icon: a red square with a transparent corner.
std::vector<std::uint32_t> icon() {
    std::vector<std::uint32_t> px(16, 0xFFCC2222);
    px[0] = 0x00000000;
    px[5] = px[6] = px[9] = px[10] = 0xFFFFFFFF;
    return px;
}

void drawScene(gfx::Surface& surface) {
    const int w = surface.width(), h = surface.height();
    Painter p(surface, 0, 0, {0, 0, w, h});
    p.fillRect({0, 0, w, h}, gfx::colors::dialogBackground);

    // A menu bar with mnemonics.
    p.fillRect({0, h - 22, w, h}, gfx::colors::menuBackground);
    p.line(0, h - 23, w - 1, h - 23, gfx::colors::buttonShadow);
    int x = 6;
    for (const char* item : {"~File", "~Edit", "~Options", "~Help"}) {
        Rect r{x, h - 22, x + 80, h};
        p.drawTextInRect(item, r, DT_MNEMONIC | DT_VCENTER, Font::defaultUi(),
                         gfx::colors::windowText);
        x += gfx::textExtent(item + 1, 0, 0, Font::defaultUi()).cx + 16;
    }

    // Text in several scripts on a white pane.
    Rect pane{10, 90, w - 10, h - 32};
    p.fillRect(pane, gfx::colors::windowBackground);
    p.bevel(pane.offset(0, 0), false, 2);
    Font text = Font::fromName("12.Helv");
    int baseline = pane.yTop - 6 - text.ascent();
    for (const char* line : kScripts) {
        p.drawText(line, pane.xLeft + 8, baseline, text, gfx::colors::windowText);
        baseline -= text.height();
    }
    Font serif = Font::fromName("14.Times New Roman Bold");
    p.drawText("Times New Roman Bold 14", pane.xLeft + 8, baseline - 4, serif,
               gfx::colors::windowText);

    // An entry field with a selection, from bytes that are partly CP850 and
    // carry a control character.
    Rect entry{10, 54, w - 120, 80};
    p.fillRect(entry, gfx::colors::windowBackground);
    p.bevel(entry, false, 2);
    Font mono = Font::monospace();
    gfx::TextLine field(gfx::bytesToUtf8("puts \"Gr\x81\xE1"
                                         "e\" \x1B[0m; # M\x81nchen"),
                        mono);
    int fieldBase = entry.yBottom + (entry.height() - mono.height()) / 2 + mono.descent();
    p.drawTextLine(field, entry.xLeft + 5, fieldBase, gfx::colors::windowText);
    p.drawTextLineRange(field, entry.xLeft + 5, fieldBase, 5, 14, gfx::colors::highlightText,
                        gfx::colors::highlightBackground, fieldBase + mono.ascent(),
                        fieldBase - mono.descent());

    // A raised push button with a mnemonic, and an icon at two sizes.
    Rect button{w - 100, 10, w - 10, 40};
    p.fillRect(button, gfx::colors::buttonFace);
    p.frameRect(button, gfx::colors::border);
    p.bevel({button.xLeft + 1, button.yBottom + 1, button.xRight - 1, button.yTop - 1}, true, 2);
    p.drawTextInRect("~Cancel", button, DT_MNEMONIC | DT_CENTER | DT_VCENTER, Font::defaultUi(),
                     gfx::colors::windowText);
    std::vector<std::uint32_t> px = icon();
    p.drawImage(px.data(), 4, 4, {10, 10, 14, 14});
    p.drawImage(px.data(), 4, 4, {20, 10, 32, 22});
    p.drawImage(px.data(), 4, 4, {40, 10, 50, 20});
    p.drawTextInRect("Wrapped text for a message box that breaks on words.", {60, 6, 260, 46},
                     DT_WORDBREAK | DT_CENTER | DT_VCENTER, Font::defaultUi(),
                     gfx::colors::windowText);
}

} // namespace

TEST(Snapshot, EveryScriptHasGlyphs) {
    for (const char* line : kScripts) {
        gfx::LayoutPtr layout = gfx::makeLayout(line, Font::fromName("12.Helv"));
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout.get()), 0) << line;
    }
    gfx::LayoutPtr pictures = gfx::makeLayout(gfx::bytesToUtf8("\x01\x1B\x7F"), Font::monospace());
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(pictures.get()), 0);
}

TEST(Snapshot, WritesScenePng) {
    gfx::Surface surface(480, 300);
    drawScene(surface);
    const std::string path = "gfx-snapshot.png";
    ASSERT_TRUE(surface.writePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // Button face shows top-left light and bottom-right shadow.
    EXPECT_EQ(surface.pixel(480 - 99, 300 - 39), gfxtest::opaque(gfx::colors::buttonLight));
    EXPECT_EQ(surface.pixel(480 - 12, 300 - 12), gfxtest::opaque(gfx::colors::buttonShadow));
}
