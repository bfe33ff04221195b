/*
 * Checks the mapping between byte offsets in a UTF-8 line and horizontal pixel positions, which
 * caret placement and mouse hits rely on. xOfIndex goes from byte to pixel and indexAtX back, and
 * the two have to agree at character starts. Indexes stay those of the original bytes, even where
 * the text is malformed or holds a NUL. The last tests cover the extremes, a line of over 100 KB
 * and an empty one, and also draw them.
 */
#include "gfx/gfx.h"
#include "surface_probe.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using gfx::Font;
using gfx::TextLine;

namespace {

// Byte offsets where a character starts, plus the end.
std::set<int> boundaries(const std::string& s) {
    std::set<int> out;
    // UTF-8 continuation bytes have 10 as their top two bits, so masking with 0xC0 gives 0x80. In
    // C3 A9 only the first byte starts a character.
    for (int i = 0; i < static_cast<int>(s.size()); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            out.insert(i);
    out.insert(static_cast<int>(s.size()));
    return out;
}

const char* const kSamples[] = {
    "Hello, world!",
    "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e",                                                                // Latin accents
    "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1", // Greek
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",                 // Cyrillic
    "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",                 // CJK
    "tab\there",
};

} // namespace

TEST(TextLine, CaretPositionsIncreaseAlongTheText) {
    for (Font font : {Font::defaultUi(), Font::monospace(), Font::fromName("14.Times New Roman")}) {
        for (const char* sample : kSamples) {
            TextLine line(sample, font);
            SCOPED_TRACE(sample);
            EXPECT_EQ(line.text(), sample);
            EXPECT_EQ(line.xOfIndex(0), 0);
            EXPECT_EQ(line.xOfIndex(static_cast<int>(line.text().size())), line.width());
            EXPECT_GT(line.width(), 0);
            int previous = -1;
            for (int i : boundaries(sample)) {
                // Strictly greater, so each character needs a width of its own; the accented
                // samples therefore use single code points, not combining marks.
                EXPECT_GT(line.xOfIndex(i), previous) << "at byte " << i;
                previous = line.xOfIndex(i);
            }
        }
    }
}

TEST(TextLine, HitTestRoundTripsAndLandsOnCharacters) {
    Font font = Font::defaultUi();
    for (const char* sample : kSamples) {
        TextLine line(sample, font);
        SCOPED_TRACE(sample);
        std::set<int> valid = boundaries(sample);
        // Holds only for character starts; an index inside a character would come back as its
        // start.
        for (int i : valid)
            EXPECT_EQ(line.indexAtX(line.xOfIndex(i)), i) << "at byte " << i;
        // Goes ten pixels past both ends, where the result must be the first or last position.
        for (int x = -10; x <= line.width() + 10; ++x)
            EXPECT_TRUE(valid.count(line.indexAtX(x))) << "x " << x;
        EXPECT_EQ(line.indexAtX(-10), 0);
        EXPECT_EQ(line.indexAtX(line.width() + 10), static_cast<int>(line.text().size()));
    }
}

TEST(TextLine, HitTestPicksTheNearerEdge) {
    TextLine line("MW", Font::monospace());
    // Both letters are w wide, so their middles are at w / 2 and w + w / 2; a hit past the middle
    // gives the offset after the letter.
    int w = line.xOfIndex(1);
    EXPECT_EQ(line.indexAtX(w / 2 - 1), 0);
    EXPECT_EQ(line.indexAtX(w / 2 + 1), 1);
    EXPECT_EQ(line.indexAtX(w + w / 2 + 1), 2);
}

TEST(TextLine, IndexesInsideCharactersAndClustersSnapToTheirStart) {
    // Byte offsets: a at 0, the CJK character at 1 to 3, e at 4, its accent at 5 and 6, x at 7,
    // the end at 8.
    std::string text = "a\xE4\xBD\xA0"
                       "e\xCC\x81x"; // a, CJK, e + combining acute, x
    TextLine line(text, Font::defaultUi());
    EXPECT_EQ(line.xOfIndex(2), line.xOfIndex(1));
    EXPECT_EQ(line.xOfIndex(3), line.xOfIndex(1));
    EXPECT_EQ(line.xOfIndex(-5), 0);
    struct Snap {
        int in, out;
    };
    // Snapping goes to the start of a character, not of a cluster: 6 gives 5, the accent's own
    // start. Values out of range go to 0 or to the end.
    for (Snap c : {Snap{-3, 0}, Snap{2, 1}, Snap{3, 1}, Snap{4, 4}, Snap{6, 5}, Snap{100, 8}})
        EXPECT_EQ(line.snapToCharacter(c.in), c.out) << c.in;
    EXPECT_EQ(line.xOfIndex(1000), line.width());
    for (int x = -2; x <= line.width() + 2; ++x) {
        int i = line.indexAtX(x);
        // 5 is not among them: e and its accent form one cluster, so a hit never lands between
        // them.
        EXPECT_TRUE(i == 0 || i == 1 || i == 4 || i == 7 || i == 8) << "x " << x << " gave " << i;
    }
}

TEST(TextLine, MalformedBytesKeepIndexes) {
    // The explicit length of 6 is needed because the NUL would otherwise end the string after
    // three bytes.
    const std::string text("a\xFF"
                           "b\0"
                           "cd",
                           6);
    TextLine line(text, Font::monospace());
    EXPECT_EQ(line.text(), text);
    // Each byte, the invalid one and the NUL included, must take one cell of the monospace font,
    // so byte i sits at i advances.
    int advance = line.xOfIndex(1);
    for (int i = 0; i <= static_cast<int>(text.size()); ++i)
        EXPECT_EQ(line.xOfIndex(i), i * advance);
}

TEST(TextLine, HandlesVeryLongLines) {
    std::string text;
    while (text.size() < 100 * 1024)
        text += "The quick brown fox \xC3\xA9\xCE\xB1 jumps. ";
    Font font = Font::monospace();
    TextLine line(text, font);
    int size = static_cast<int>(text.size());
    EXPECT_EQ(line.xOfIndex(size), line.width());
    EXPECT_EQ(line.indexAtX(line.width()), size);
    int mid = line.indexAtX(line.width() / 2);
    // The nearest caret position is about half a character away at most, so one full character is
    // a loose margin.
    EXPECT_NEAR(line.xOfIndex(mid), line.width() / 2, font.maxCharWidth());

    gfx::Surface s(200, 20);
    gfx::Painter p(s, 0, 0, {0, 0, 200, 20});
    // The negative start puts the middle of the line at the window's left edge, so what shows
    // comes from deep inside the text.
    p.drawTextLine(line, -line.xOfIndex(mid), 5, gfx::colors::black);
    EXPECT_FALSE(gfxtest::inkBounds(s).empty());
}

// An empty line is answered without laying anything out (an empty field is
// measured before the fonts are loaded), the same as a laid-out one would.
TEST(TextLine, AnEmptyLineHasNoWidthAndOneCaretPosition) {
    Font font = Font::monospace();
    TextLine empty("", font);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(gfx::textWidth("", font), 0);
    for (int i : {-3, 0, 1, 10})
        EXPECT_EQ(empty.xOfIndex(i), 0) << i;
    for (int x : {-20, 0, 5, 500})
        EXPECT_EQ(empty.indexAtX(x), 0) << x;
    gfx::Surface surface(40, 20);
    gfx::Painter painter(surface, 0, 0, gfx::Rect{0, 0, 40, 20});
    painter.drawTextLine(empty, 2, 5, 0);
    // An empty range on an empty line; there is no result to compare, the call only has to return.
    painter.drawTextLineRange(empty, 2, 5, 0, 0, 0, 0xFF0000, 0, 20);
    EXPECT_EQ(TextLine("ab", font).xOfIndex(0), 0);
}
