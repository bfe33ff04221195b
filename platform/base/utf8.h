// UTF-8, read the one way the platform shows text: a well-formed sequence is
// one character, and any other byte is a character of its own (shown through
// code page 850), so every byte offset between characters is a boundary and
// none is skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Appends the UTF-8 encoding of cp (which must be a scalar value).
void appendUtf8(std::string& out, char32_t cp);

// Length of the well-formed UTF-8 sequence at the start of s, or 0 if it is
// not one (overlong forms, surrogates and values above U+10FFFF are not).
std::size_t validUtf8Length(std::string_view s);

// Whether all of s is well-formed UTF-8.
bool isUtf8(std::string_view s);

// A byte that continues a sequence (10xxxxxx).
inline bool isUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The byte length of the character starting with lead byte c, assuming
// well-formed text; 1 for anything that cannot start a sequence.
inline std::size_t utf8CharLength(unsigned char c) {
    if (c < 0xC0)
        return 1;
    if (c < 0xE0)
        return 2;
    if (c < 0xF0)
        return 3;
    return 4;
}

// The length that lead byte c announces by its bit pattern (110xxxxx,
// 1110xxxx, 11110xxx); 1 for every other byte, 0xF8..0xFF included.
inline std::size_t utf8LeadLength(unsigned char c) {
    if ((c >> 5) == 0x6)
        return 2;
    if ((c >> 4) == 0xE)
        return 3;
    if ((c >> 3) == 0x1E)
        return 4;
    return 1;
}

// The code point of the length-byte sequence at the start of s (length <=
// s.size()): the payload of the lead byte, then six bits of each byte after
// it. Nothing is checked, so callers decide first what a sequence is; a
// single byte is its own value.
char32_t utf8CodePoint(std::string_view s, std::size_t length);

// Boundaries between characters, positions being byte offsets into s.
// The position after the character at pos (s.size() at the end).
std::size_t nextCharPos(std::string_view s, std::size_t pos);
// The position before the character that ends at pos (0 at the start).
std::size_t prevCharPos(std::string_view s, std::size_t pos);
// pos, moved back to the start of the character it falls inside.
std::size_t snapToChar(std::string_view s, std::size_t pos);
// The longest prefix of s of at most max bytes that ends on a boundary.
std::size_t cutAtChar(std::string_view s, std::size_t max);
// The position of the count-th character of s (s.size() when it has fewer).
std::size_t charPosAt(std::string_view s, std::size_t count);

} // namespace base
