/*
 * Checks how bytes of uncertain encoding become displayable UTF-8. Valid UTF-8 passes unchanged,
 * other high bytes are read as CP850, control characters other than TAB turn into visible pictures
 * and NUL is dropped. An offset map leads from each output byte back to the input. Fixed examples
 * come first, then a sweep over many byte pairs, then the CP850 table behind the fallback.
 */
#include "gfx/gfx.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;

TEST(BytesToUtf8, ConvertsAndMapsOffsets) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
        // Entry i is the input offset that output byte i came from, and one extra entry holds the
        // input's end. For "a\x82" the letter maps to 0, both bytes of the accented e to 1 and the
        // end to 2, giving 0, 1, 1, 2.
        std::vector<int> map;
    };
    const Case cases[] = {
        {"empty", ""s, ""s, {0}},
        {"ASCII", "ab c"s, "ab c"s, {0, 1, 2, 3, 4}},
        {"TAB stays", "a\tb"s, "a\tb"s, {0, 1, 2, 3}},
        {"two-byte UTF-8", "\xC3\xA9!"s, "\xC3\xA9!"s, {0, 1, 2, 3}},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80"s, "\xF0\x9F\x98\x80"s, {0, 1, 2, 3, 4}},
        {"CP850 e acute", "a\x82"s, "a\xC3\xA9"s, {0, 1, 1, 2}},
        {"CP850 o slash", "\x9B"s, "\xC3\xB8"s, {0, 0, 1}},
        {"CP850 box drawing", "\xC9\xCD"s, "\xE2\x95\x94\xE2\x95\x90"s, {0, 0, 0, 1, 1, 1, 2}},
        {"truncated at end", "x\xE2\x82"s, "x\xC3\x94\xC3\xA9"s, {0, 1, 1, 2, 2, 3}},
        {"truncated by ASCII", "\xC3z"s, "\xE2\x94\x9Cz"s, {0, 0, 0, 1, 2}},
        {"overlong slash", "\xC0\xAF"s, "\xE2\x94\x94\xC2\xBB"s, {0, 0, 0, 1, 1, 2}},
        {"overlong three-byte",
         "\xE0\x80\xAF"s,
         "\xC3\x93\xC3\x87\xC2\xBB"s,
         {0, 0, 1, 1, 2, 2, 3}},
        {"surrogate", "\xED\xA0\x80"s, "\xC3\x9D\xC3\xA1\xC3\x87"s, {0, 0, 1, 1, 2, 2, 3}},
        {"beyond U+10FFFF",
         "\xF4\x90\x80\x80"s,
         "\xC2\xB6\xC3\x89\xC3\x87\xC3\x87"s,
         {0, 0, 1, 1, 2, 2, 3, 3, 4}},
        {"NUL dropped", "a\0\0b\0"s, "ab"s, {0, 3, 5}},
        {"ESC shown", "\x1B[0m"s, "\xE2\x90\x9B[0m"s, {0, 0, 0, 1, 2, 3, 4}},
        {"SOH and DEL shown", "\x01\x7F"s, "\xE2\x90\x81\xE2\x90\xA1"s, {0, 0, 0, 1, 1, 1, 2}},
        {"CR shown", "\r"s, "\xE2\x90\x8D"s, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The leftover 42 shows that the map is replaced, not appended to.
        std::vector<int> map{42};
        EXPECT_EQ(gfx::bytesToUtf8(c.in, &map), c.out) << c.what;
        EXPECT_EQ(map, c.map) << c.what;
        EXPECT_EQ(gfx::bytesToUtf8(c.in), c.out) << c.what;
    }
}

TEST(BytesToUtf8, OutputIsAlwaysValidUtf8) {
    std::string all;
    // Pairs each byte value with a NUL, a letter, continuation bytes and lead bytes, so sequences
    // get broken off in many ways.
    for (int a = 0; a < 256; ++a)
        for (int b : {0x00, 0x41, 0x80, 0xA0, 0xBF, 0xC3, 0xE2, 0xF0})
            all += {static_cast<char>(a), static_cast<char>(b)};
    std::vector<int> map;
    std::string out = gfx::bytesToUtf8(all, &map);
    EXPECT_EQ(out.find('\0'), std::string::npos);
    ASSERT_EQ(map.size(), out.size() + 1);
    EXPECT_EQ(map.back(), static_cast<int>(all.size()));
    // Offsets may repeat but must not go back.
    for (std::size_t i = 1; i < map.size(); ++i)
        ASSERT_LE(map[i - 1], map[i]);
    // Valid text converts to itself, so a second pass changes nothing but
    // the pictures, which are valid UTF-8 already.
    EXPECT_EQ(gfx::bytesToUtf8(out), out);
}

TEST(Cp850, MapsTheUpperHalf) {
    struct Case {
        unsigned char byte;
        char32_t cp;
    };
    const Case cases[] = {{0x41, U'A'},   {0x80, 0x00C7}, {0x82, 0x00E9}, {0x9B, 0x00F8},
                          {0x9F, 0x0192}, {0xB0, 0x2591}, {0xC9, 0x2554}, {0xD5, 0x0131},
                          {0xE1, 0x00DF}, {0xF2, 0x2017}, {0xFE, 0x25A0}, {0xFF, 0x00A0}};
    for (const Case& c : cases)
        EXPECT_EQ(gfx::cp850ToUnicode(c.byte), c.cp) << int(c.byte);
    // No two bytes may share a character, or text could not be told apart after conversion.
    std::set<char32_t> distinct;
    for (int b = 0; b < 256; ++b)
        distinct.insert(gfx::cp850ToUnicode(static_cast<unsigned char>(b)));
    EXPECT_EQ(distinct.size(), 256u);
    // The literals are split before the e because a hex escape would otherwise take it in as
    // another digit.
    EXPECT_EQ(gfx::cp850ToUtf8("Gr\x94\xE1"
                               "e"),
              "Gr\xC3\xB6\xC3\x9F"
              "e");
}
