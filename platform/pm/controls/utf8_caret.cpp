/*
 * Moves between byte offsets and characters in text that may hold invalid UTF-8. A byte that
 * belongs to no valid sequence counts as a character of its own, so stepping forward or back makes
 * progress until an end is reached.
 */
#include "controls/utf8_caret.h"

#include "gfx/gfx.h"
#include "gfx/utf8.h"

#include <algorithm>

namespace pm::controls {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

std::size_t nextCharPos(std::string_view s, std::size_t pos) {
    if (pos >= s.size())
        return s.size();
    std::size_t len = gfx::validUtf8Length(s.substr(pos));
    return pos + std::max<std::size_t>(len, 1);
}

std::size_t prevCharPos(std::string_view s, std::size_t pos) {
    pos = std::min(pos, s.size());
    if (pos == 0)
        return 0;
    // A sequence of at most four bytes that ends exactly at pos.
    for (std::size_t back = 2; back <= 4 && back <= pos; ++back) {
        // Passes continuation bytes until a possible first byte is found, whose sequence must fill
        // exactly back bytes. For C3 A9 and pos 2 that gives 0; for "ab" it fails and pos - 1 is
        // returned.
        std::size_t start = pos - back;
        if (isContinuation(static_cast<unsigned char>(s[start])))
            continue;
        if (gfx::validUtf8Length(s.substr(start, back)) == back)
            return start;
        break;
    }
    return pos - 1;
}

std::size_t snapToChar(std::string_view s, std::size_t pos) {
    pos = std::min(pos, s.size());
    if (pos == s.size() || !isContinuation(static_cast<unsigned char>(s[pos])))
        return pos;
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        std::size_t start = pos - back;
        if (isContinuation(static_cast<unsigned char>(s[start])))
            continue;
        // The length must exceed back for pos to lie inside the sequence: at pos 2 in E2 82 AC,
        // length 3 exceeds back 2 and the result is 0.
        return gfx::validUtf8Length(s.substr(start)) > back ? start : pos;
    }
    return pos;
}

std::size_t cutAtChar(std::string_view s, std::size_t max) {
    if (s.size() <= max)
        return s.size();
    return snapToChar(s, max);
}

CharAt charAt(std::string_view s, std::size_t pos) {
    if (pos >= s.size())
        return {0, 0};
    auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80)
        return {c, 1};
    std::size_t len = gfx::validUtf8Length(s.substr(pos));
    // A byte from 0x80 up that starts no valid sequence is read as a code page 850 character.
    if (len == 0)
        return {gfx::cp850ToUnicode(c), 1};
    return {gfx::utf8CodePoint(s.substr(pos), len), len};
}

std::string utf8Of(char32_t cp) {
    std::string out;
    gfx::appendUtf8(out, cp);
    return out;
}

} // namespace pm::controls
