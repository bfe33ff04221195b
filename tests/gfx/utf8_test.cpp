// The shared UTF-8 primitives: the strict reading that the carets and the
// display conversion use, and the unchecked readings of typed text and of
// control texts, which differ only for bytes well-formed text never has.
#include "gfx/utf8.h"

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
        EXPECT_EQ(gfx::validUtf8Length(c.bytes), c.valid);
        EXPECT_EQ(gfx::utf8LeadLength(lead), c.lead);
        EXPECT_EQ(gfx::utf8CharLength(lead), c.charLength);
        EXPECT_EQ(gfx::utf8CodePoint(c.bytes, c.lead), c.unchecked);
    }
}

TEST(Utf8, EncodingAndStrictDecodingAgreeAtEveryLengthBoundary) {
    const char32_t boundaries[] = {0x0,    0x7F,   0x80,   0x7FF,   0x800,
                                   0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
    for (char32_t cp : boundaries) {
        SCOPED_TRACE(static_cast<unsigned>(cp));
        std::string bytes;
        gfx::appendUtf8(bytes, cp);
        ASSERT_EQ(gfx::validUtf8Length(bytes), bytes.size());
        EXPECT_EQ(gfx::utf8CodePoint(bytes, bytes.size()), cp);
    }
}
