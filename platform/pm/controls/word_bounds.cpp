/*
 * Sorts characters into blanks, word characters and punctuation, and finds boundaries by walking
 * until the kind changes. Positions are byte offsets, moved only through the utf8_caret calls, so
 * a walk that starts on a character boundary stays on one. Nothing is kept between calls.
 */
#include "controls/word_bounds.h"

#include "controls/utf8_caret.h"

namespace pm::controls {

namespace {

enum class Kind { Blank, Word, Punct };

Kind kindOf(char32_t cp) {
    // Tested first, because 0xA0 would otherwise count as a word character and 0x3000 as
    // punctuation.
    if (cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x3000 || cp < 0x20)
        return Kind::Blank;
    if ((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
        cp == '_')
        return Kind::Word;
    // Outside ASCII, treat everything but the general punctuation block as
    // letters: good enough for accented and East Asian text.
    if (cp >= 0x80 && !(cp >= 0x2000 && cp <= 0x206F) && !(cp >= 0x3000 && cp <= 0x303F))
        return Kind::Word;
    return Kind::Punct;
}

Kind kindAt(std::string_view s, std::size_t pos) {
    return kindOf(charAt(s, pos).cp);
}

// Callers check first that pos is above 0.
Kind kindBefore(std::string_view s, std::size_t pos) {
    return kindAt(s, prevCharPos(s, pos));
}

} // namespace

std::size_t nextWordStart(std::string_view s, std::size_t pos) {
    if (pos >= s.size())
        return s.size();
    Kind k = kindAt(s, pos);
    // From 0 in "ab, c" this stops at 2, on the comma; from 2 it passes the comma and the blank
    // and stops at 4.
    if (k != Kind::Blank)
        while (pos < s.size() && kindAt(s, pos) == k)
            pos = nextCharPos(s, pos);
    while (pos < s.size() && kindAt(s, pos) == Kind::Blank)
        pos = nextCharPos(s, pos);
    return pos;
}

std::size_t prevWordStart(std::string_view s, std::size_t pos) {
    while (pos > 0 && kindBefore(s, pos) == Kind::Blank)
        pos = prevCharPos(s, pos);
    if (pos == 0)
        return 0;
    Kind k = kindBefore(s, pos);
    while (pos > 0 && kindBefore(s, pos) == k)
        pos = prevCharPos(s, pos);
    return pos;
}

Span wordAt(std::string_view s, std::size_t pos) {
    if (s.empty())
        return {0, 0};
    pos = snapToChar(s, pos);
    // At the end there is no character to read, so the last one decides the kind.
    if (pos >= s.size())
        pos = prevCharPos(s, s.size());
    Kind k = kindAt(s, pos);
    std::size_t from = pos, to = nextCharPos(s, pos);
    while (from > 0 && kindBefore(s, from) == k)
        from = prevCharPos(s, from);
    while (to < s.size() && kindAt(s, to) == k)
        to = nextCharPos(s, to);
    return {from, to};
}

} // namespace pm::controls
