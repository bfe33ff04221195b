// Case folding, for matching typed letters against mnemonics and item texts
// and for finding text without regard to case. Unicode's own small letters,
// whatever the C locale is.
#pragma once

#include <cstddef>

namespace gfx {

char32_t foldCaseBeyondAscii(char32_t c);

// The comparison key of a character: its small letter, where it has one.
inline char32_t foldCase(char32_t c) {
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    return foldCaseBeyondAscii(c);
}

// Folds the well-formed UTF-8 characters of bytes[0, n) in place wherever
// the small letter is as long as the capital, so that every offset still
// means the same character; other bytes stay as they are.
void foldUtf8Case(char* bytes, std::size_t n);

} // namespace gfx
