// The shared UTF-8 primitives: the strict reading that the carets and the
// display conversion use, and the unchecked readings of typed text and of
// control texts, which differ only for bytes well-formed text never has.
#include "base/utf8.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

TEST(Utf8, ReadingsOfOneSequence) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t valid;      // validUtf8Length: 0 when not well-formed
        std::size_t lead;       // utf8LeadLength of the first byte
        std::size_t charLength; // utf8CharLength of the first byte
        char32_t unchecked;     // utf8CodePoint over utf8LeadLength bytes
    };
    const Case cases[] = {
        {"ASCII", "A"s, 1, 1, 1, U'A'},
        {"two bytes", "\xC3\xA9"s, 2, 2, 2, 0xE9},
        {"three bytes", "\xE2\x82\xAC"s, 3, 3, 3, 0x20AC},
        {"four bytes", "\xF0\x9F\x98\x80"s, 4, 4, 4, 0x1F600},
        {"overlong NUL", "\xC0\x80"s, 0, 2, 2, 0},
        {"surrogate", "\xED\xA0\x80"s, 0, 3, 3, 0xD800},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"s, 0, 4, 4, 0x110000},
        {"bad continuation", "\xC3("s, 0, 2, 2, 0xE8},
        {"stray continuation", "\x80"s, 0, 1, 1, 0x80},
        {"old five-byte lead", "\xF8\x88\x80\x80\x80"s, 0, 1, 4, 0xF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto lead = static_cast<unsigned char>(c.bytes[0]);
        EXPECT_EQ(base::validUtf8Length(c.bytes), c.valid);
        EXPECT_EQ(base::utf8LeadLength(lead), c.lead);
        EXPECT_EQ(base::utf8CharLength(lead), c.charLength);
        EXPECT_EQ(base::utf8CodePoint(c.bytes, c.lead), c.unchecked);
    }
}

TEST(Utf8, EncodingAndStrictDecodingAgreeAtEveryLengthBoundary) {
    const char32_t boundaries[] = {0x0,    0x7F,   0x80,   0x7FF,   0x800,
                                   0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
    for (char32_t cp : boundaries) {
        SCOPED_TRACE(static_cast<unsigned>(cp));
        std::string bytes;
        base::appendUtf8(bytes, cp);
        ASSERT_EQ(base::validUtf8Length(bytes), bytes.size());
        EXPECT_EQ(base::utf8CodePoint(bytes, bytes.size()), cp);
    }
}

TEST(Utf8, WholeTextsAreUtf8OnlyWhenEverySequenceIs) {
    EXPECT_TRUE(base::isUtf8(""));
    EXPECT_TRUE(base::isUtf8("plain \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"s));
    EXPECT_FALSE(base::isUtf8("cut \xE2\x82"s));
    EXPECT_FALSE(base::isUtf8("\xC0\x80"s));
    EXPECT_FALSE(base::isUtf8("surrogate \xED\xA0\x80 inside"s));
}

// Every boundary rule reads the same text the same way: a well-formed
// sequence is one character, every other byte one of its own.
TEST(Utf8, BoundariesOfWellFormedAndStrayBytes) {
    // a, e-acute (2), euro (3), a stray continuation, an emoji (4), b
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\x80\xF0\x9F\x98\x80"
                          "b"s;
    const std::size_t starts[] = {0, 1, 3, 6, 7, 11, 12};
    for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(base::nextCharPos(s, starts[i]), starts[i + 1]);
        EXPECT_EQ(base::prevCharPos(s, starts[i + 1]), starts[i]);
        EXPECT_EQ(base::charPosAt(s, i), starts[i]);
        for (std::size_t inside = starts[i]; inside < starts[i + 1]; ++inside) {
            EXPECT_EQ(base::snapToChar(s, inside), starts[i]) << inside;
            EXPECT_EQ(base::cutAtChar(s, inside), inside == starts[i] ? inside : starts[i])
                << inside;
        }
    }
    EXPECT_EQ(base::charPosAt(s, 99), s.size());
    EXPECT_EQ(base::cutAtChar(s, 99), s.size());
}

TEST(Utf8, StrayContinuationBytesAreCharactersOfTheirOwn) {
    // A cut never swallows bytes that belong to no sequence: each one shows.
    const std::string s = "a\x80\x80\x80\x80"s;
    for (std::size_t max = 0; max <= s.size(); ++max)
        EXPECT_EQ(base::cutAtChar(s, max), max);
    // A sequence whose lead was lost: its remains are stray bytes too.
    const std::string cut = "\x82\xAC"s;
    EXPECT_EQ(base::snapToChar(cut, 1), 1u);
    EXPECT_EQ(base::nextCharPos(cut, 0), 1u);
}
