// The pane's colours read well: every kind of text on the pane's background
// has a contrast of at least 4.5 to 1 (the accessibility guidelines' level
// for text), in the light and in the dark; and the light colours are worked
// out against the pane's own background, which nothing changes.
#include "console/console.h"
#include "gfx/gfx.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(ColourContrast, IsReckonedAsTheGuidelinesDo) {
    EXPECT_DOUBLE_EQ(ContrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0x123456, 0x123456), 1.0);
    // The guidelines' own examples: #777 on white just misses 4.5, #767676
    // just makes it.
    EXPECT_LT(ContrastRatio(0x777777, 0xFFFFFF), 4.5);
    EXPECT_GE(ContrastRatio(0x767676, 0xFFFFFF), 4.5);
}

TEST(ColourContrast, EveryKindOfTextReadsOnItsBackground) {
    const char* apszKind[TK_COUNT] = {"echo", "prompt", "error", "stderr"};
    for (const PALETTE* ppal : {&paletteLight, &paletteDark}) {
        const char* pszName = ppal == &paletteLight ? "light" : "dark";
        EXPECT_GE(ContrastRatio(ppal->clrText, ppal->clrBackground), 4.5) << pszName << " text";
        EXPECT_GE(ContrastRatio(ppal->clrNoteText, ppal->clrNoteBackground), 4.5)
            << pszName << " note";
        for (int k = 0; k < TK_COUNT; k++) {
            double d = ContrastRatio(ppal->aclrKind[k], ppal->clrBackground);
            EXPECT_GE(d, 4.5) << pszName << " " << apszKind[k];
            std::printf("%-5s %-6s %06lX on %06lX: %.2f:1\n", pszName, apszKind[k],
                        (unsigned long)ppal->aclrKind[k], (unsigned long)ppal->clrBackground, d);
        }
        // The echo and the prompt are told apart from the rest.
        EXPECT_NE(ppal->aclrKind[TK_ECHO], ppal->clrText);
        EXPECT_NE(ppal->aclrKind[TK_PROMPT], ppal->aclrKind[TK_ECHO]);
    }
    // In the light the pane keeps its own colours.
    EXPECT_EQ(paletteLight.clrBackground, gfx::colors::windowBackground);
    EXPECT_EQ(paletteLight.clrText, gfx::colors::windowText);
}

} // namespace
