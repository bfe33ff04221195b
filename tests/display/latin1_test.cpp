// The STRING form of the clipboard's text: ISO Latin-1 to and from UTF-8.
#include "host/x11/latin1.h"

#include <gtest/gtest.h>

using host::x11::latin1FromUtf8;
using host::x11::utf8FromLatin1;

TEST(Latin1, AsciiPassesBothWaysUnchanged) {
    EXPECT_EQ(utf8FromLatin1("a\r\nb\t~"), "a\r\nb\t~");
    EXPECT_EQ(latin1FromUtf8("a\r\nb\t~"), "a\r\nb\t~");
}

TEST(Latin1, UpperHalfBecomesTwoBytesAndBack) {
    EXPECT_EQ(utf8FromLatin1("\xE9\xFF\xA0"), "\xC3\xA9\xC3\xBF\xC2\xA0");
    EXPECT_EQ(latin1FromUtf8("\xC3\xA9\xC3\xBF\xC2\xA0"), "\xE9\xFF\xA0");
}

TEST(Latin1, CharactersBeyondLatin1BecomeQuestionMarks) {
    // U+2713 (three bytes) and U+1F600 (four) have no Latin-1 form.
    EXPECT_EQ(latin1FromUtf8("a\xE2\x9C\x93z\xF0\x9F\x98\x80."), "a?z?.");
}

TEST(Latin1, BytesThatAreNotUtf8BecomeOneQuestionMarkEach) {
    EXPECT_EQ(latin1FromUtf8("\x80x\xC3"), "?x?");
    EXPECT_EQ(latin1FromUtf8("\xE2\x9C"
                             "a"),
              "??a");
}
