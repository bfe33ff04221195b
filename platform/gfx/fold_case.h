// Case folding for matching typed letters against mnemonics and item texts.
#pragma once

namespace gfx {

// The comparison key of a character: ASCII and Latin-1 capitals fold to
// their small letters, everything else stays, whatever the C locale is.
inline char32_t foldCase(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    return c;
}

} // namespace gfx
