/*
 * Encodes and decodes UTF-8 and finds character boundaries in text that may be malformed.
 * validUtf8Length decides what counts as a sequence; the boundary functions build on it and treat
 * a byte outside any valid sequence as a character of its own. utf8CodePoint does no such check,
 * so its length has to be settled beforehand.
 */
#include "base/utf8.h"

#include <algorithm>

namespace base {

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC is split into 4, 6 and 6 bits: 0x2, 0x02 and 0x2C, written as E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t utf8CodePoint(std::string_view s, std::size_t length) {
    auto lead = static_cast<unsigned char>(s[0]);
    if (length == 1)
        return lead;
    // The shift leaves the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3, 0x07 for
    // 4. C3 A9 thus gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

std::size_t validUtf8Length(std::string_view s) {
    if (s.empty())
        return 0;
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = at(0);
    if (c < 0x80)
        return 1;
    // The allowed range of the second byte is what excludes overlong forms,
    // surrogates and values beyond U+10FFFF.
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // The size test must come first, since at() reads without a bounds check.
    if (s.size() < len || at(1) < lo || at(1) > hi)
        return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
    return len;
}

bool isUtf8(std::string_view s) {
    while (!s.empty()) {
        std::size_t n = validUtf8Length(s);
        if (n == 0)
            return false;
        s.remove_prefix(n);
    }
    return true;
}

std::size_t nextCharPos(std::string_view s, std::size_t pos) {
    if (pos >= s.size())
        return s.size();
    // A malformed byte still advances by one, so loops such as the one in charPosAt always end.
    return pos + std::max<std::size_t>(validUtf8Length(s.substr(pos)), 1);
}

std::size_t prevCharPos(std::string_view s, std::size_t pos) {
    pos = std::min(pos, s.size());
    if (pos == 0)
        return 0;
    // A sequence of at most four bytes that ends exactly at pos.
    for (std::size_t back = 2; back <= 4 && back <= pos; ++back) {
        std::size_t start = pos - back;
        if (isUtf8Continuation(static_cast<unsigned char>(s[start])))
            continue;
        // The sequence must fill the whole stretch up to pos. With C3 A9 80 and pos 3, the
        // sequence at 0 is only two bytes long, so the stray 80 stands alone and the result is 2.
        if (validUtf8Length(s.substr(start, back)) == back)
            return start;
        break;
    }
    return pos - 1;
}

std::size_t snapToChar(std::string_view s, std::size_t pos) {
    pos = std::min(pos, s.size());
    if (pos == s.size() || !isUtf8Continuation(static_cast<unsigned char>(s[pos])))
        return pos;
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        std::size_t start = pos - back;
        if (isUtf8Continuation(static_cast<unsigned char>(s[start])))
            continue;
        // Only a sequence reaching past pos contains it: in E2 82 AC, pos 2 goes back to 0, but in
        // C3 A9 80 it stays at 2, already a boundary.
        return validUtf8Length(s.substr(start)) > back ? start : pos;
    }
    return pos;
}

std::size_t cutAtChar(std::string_view s, std::size_t max) {
    if (s.size() <= max)
        return s.size();
    // For 61 E2 82 AC and a max of 3, the cut falls inside the second character and moves back to
    // 1.
    return snapToChar(s, max);
}

std::size_t charPosAt(std::string_view s, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < s.size(); ++n)
        pos = nextCharPos(s, pos);
    return pos;
}

} // namespace base
