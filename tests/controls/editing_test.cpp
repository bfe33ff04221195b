// The editing logic both text controls share: caret steps over UTF-8, word
// boundaries, display conversion, clipboard text and key decoding.
#include "controls/clipboard_text.h"
#include "controls/column_tracker.h"
#include "controls/display_text.h"
#include "controls/edit_keys.h"
#include "controls/utf8_caret.h"
#include "controls/word_bounds.h"

#include <gtest/gtest.h>

using namespace pm::controls;

namespace {

// a, é (2 bytes), 中 (3), an emoji (4), then a stray continuation byte and
// a lone lead byte: each of the last two is a character of its own.
const std::string kMixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\x80\xC3z";
const std::vector<std::size_t> kStops = {0, 1, 3, 6, 10, 11, 12, 13};

TEST(Utf8Caret, StepsVisitEveryCharacterBoundaryBothWays) {
    std::vector<std::size_t> forward{0}, backward{kMixed.size()};
    for (std::size_t p = 0; p < kMixed.size();)
        forward.push_back(p = nextCharPos(kMixed, p));
    for (std::size_t p = kMixed.size(); p > 0;)
        backward.insert(backward.begin(), p = prevCharPos(kMixed, p));
    EXPECT_EQ(forward, kStops);
    EXPECT_EQ(backward, kStops);
}

TEST(Utf8Caret, CutNeverSplitsACharacter) {
    struct Case {
        std::size_t max, expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 1},   {3, 3},   {4, 3},   {5, 3},
                 {6, 6}, {9, 6}, {10, 10}, {11, 11}, {12, 12}, {100, 13}};
    for (const Case& c : cases)
        EXPECT_EQ(cutAtChar(kMixed, c.max), c.expected) << "max " << c.max;
}

TEST(Utf8Caret, SnapMovesInsideASequenceToItsStart) {
    EXPECT_EQ(snapToChar(kMixed, 2), 1u);
    EXPECT_EQ(snapToChar(kMixed, 8), 6u);
    EXPECT_EQ(snapToChar(kMixed, 10), 10u); // the stray byte stands alone
}

TEST(WordBounds, MovesAndDoubleClickSpans) {
    const std::string s = "set  x(1) caf\xC3\xA9_bar;  end";
    EXPECT_EQ(nextWordStart(s, 0), 5u); // over "set" and the blanks
    EXPECT_EQ(nextWordStart(s, 5), 6u); // "x" ends at the parenthesis
    EXPECT_EQ(nextWordStart(s, 6), 7u); // "(" is punctuation of its own
    EXPECT_EQ(prevWordStart(s, 5), 0u); // back over the blanks and "set"
    EXPECT_EQ(prevWordStart(s, s.size()), 22u);
    Span w = wordAt(s, 12); // inside "café_bar": an accented letter is a letter
    EXPECT_EQ(s.substr(w.from, w.to - w.from), "caf\xC3\xA9_bar");
    w = wordAt(s, s.size()); // at the very end: the word that ends there
    EXPECT_EQ(s.substr(w.from, w.to - w.from), "end");
}

TEST(DisplayText, TabsExpandToEightColumnsAndMapBack) {
    DisplayText d = makeDisplayText("ab\tc\xC3\xA9\t|", 0);
    EXPECT_EQ(d.utf8, "ab      c\xC3\xA9      |");
    EXPECT_EQ(d.indexOf(3), 8); // 'c' after the tab
    EXPECT_EQ(d.rawOf(3), 2u);  // just inside the tab: before it
    EXPECT_EQ(d.rawOf(7), 3u);  // near its end: after it
    EXPECT_EQ(columnAfter("ab\tc\xC3\xA9\t|", 0), 17);
    EXPECT_EQ(makeDisplayText("\t", 5).utf8, "   "); // the stop depends on the start column
}

TEST(DisplayText, NulIsHiddenAndBadBytesUseCodePage850) {
    DisplayText d = makeDisplayText(std::string("a\0b\x82", 4));
    EXPECT_EQ(d.utf8, "ab\xC3\xA9"); // 0x82 is é in code page 850
    EXPECT_EQ(d.rawOf(1), 2u);       // the caret after "a" stands behind the NUL
    int reached = 0;
    EXPECT_EQ(prefixForColumn(std::string("a\0b\x82", 4), 0, 2, &reached), 3u);
    EXPECT_EQ(reached, 2);
}

TEST(ColumnTracker, CountsLinesAsTheyArriveInPieces) {
    ColumnTracker t;
    t.appended("ab\tc\r");     // 9 columns: the tab reaches column 8
    t.appended("\nx\xE4\xB8"); // the CR LF pair is split, and so is 中
    EXPECT_EQ(t.widest(), 9);
    t.appended("\xAD");
    EXPECT_EQ(t.endColumn(), 2); // x and 中 as they are drawn, one column each
    EXPECT_EQ(t.endWidth(), 3);  // 中 is estimated as two wide
    EXPECT_FALSE(t.endIsPlain());
    EXPECT_EQ(t.endBytes(), 4u);
    ColumnTracker counted; // a re-counted last line replaces the old one
    counted.appended(std::string(20, 'y'));
    t.merge(counted, true);
    EXPECT_EQ(t.widest(), 20);
    EXPECT_EQ(t.endColumn(), 20);
    EXPECT_TRUE(t.endIsPlain());
}

TEST(ClipboardText, BytesBecomeUtf8AndOneLineFieldsGetOneLine) {
    EXPECT_EQ(clipboardTextOf(std::string("a\0\x82\r\n\xC3\xA9", 7)), "a\xC3\xA9\r\n\xC3\xA9");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"one\r\ntwo\nthree\rfour", "one two three four"},
                 {"tab\there", "tab here"},
                 {"line\n", "line "},
                 {"bell\x07gone", "bellgone"}};
    for (const Case& c : cases)
        EXPECT_EQ(singleLineText(c.in), c.out) << c.in;
}

TEST(EditKeys, DecodesWhatBothControlsUnderstand) {
    using A = EditAction;
    auto vk = [](USHORT k, USHORT fs = 0) {
        return decodeEditKey(MPFROMSH2CH(KC_VIRTUALKEY | fs, 1, 0), MPFROM2SHORT(0, k));
    };
    EXPECT_EQ(vk(VK_LEFT).action, A::CharLeft);
    EXPECT_TRUE(vk(VK_RIGHT, KC_SHIFT).extend);
    EXPECT_EQ(vk(VK_RIGHT, KC_CTRL).action, A::WordRight);
    EXPECT_EQ(vk(VK_HOME, KC_CTRL).action, A::TextStart);
    EXPECT_EQ(vk(VK_DELETE, KC_SHIFT).action, A::Cut);
    EXPECT_EQ(vk(VK_INSERT, KC_CTRL).action, A::Copy);
    EXPECT_EQ(vk(VK_INSERT, KC_SHIFT).action, A::Paste);
    EXPECT_EQ(vk(VK_ENTER).action, A::Newline);
    EXPECT_EQ(vk(VK_F1).action, A::None);
    EXPECT_EQ(vk(VK_LEFT, KC_KEYUP).action, A::None); // releases are never used

    auto ctrl = [](char c) {
        return decodeEditKey(MPFROMSH2CH(KC_CHAR | KC_CTRL, 1, 0), MPFROM2SHORT(c, 0)).action;
    };
    EXPECT_EQ(ctrl('c'), A::Copy);
    EXPECT_EQ(ctrl('V'), A::Paste);
    EXPECT_EQ(ctrl('q'), A::None);

    EditKey typed = decodeEditKey(MPFROMSH2CH(KC_CHAR, 1, 0), MPFROMLONG(0x1F600));
    EXPECT_EQ(typed.action, A::Type);
    EXPECT_EQ(typed.ch, U'\U0001F600');
    EXPECT_EQ(decodeEditKey(MPFROMSH2CH(KC_CHAR, 1, 0), MPFROMLONG('\r')).action, A::None);
}

} // namespace
