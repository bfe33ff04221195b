#include "gfx/fold_case.h"
#include "base/utf8.h"

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace gfx {

char32_t foldCaseBeyondAscii(char32_t c) {
    return static_cast<char32_t>(g_unichar_tolower(static_cast<gunichar>(c)));
}

namespace {

// The small letter of a well-formed sequence s of length n, written over it
// when it has the same length.
void foldChar(char* s, std::size_t n) {
    char32_t cp = static_cast<unsigned char>(s[0]) & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    char32_t small = foldCaseBeyondAscii(cp);
    if (small == cp)
        return;
    std::string out;
    base::appendUtf8(out, small);
    if (out.size() == n)
        out.copy(s, n);
}

// Eight ASCII bytes at once: a byte from 'A' to 'Z' gains 0x20. No byte
// is above 0x7F, so no sum below carries into the next byte.
std::uint64_t foldAsciiWord(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    const std::uint64_t atLeastA = x + ones * (0x80 - 'A');
    const std::uint64_t aboveZ = x + ones * (0x7F - 'Z');
    const std::uint64_t capital = atLeastA & ~aboveZ & (ones * 0x80);
    return x | (capital >> 2);
}

} // namespace

void foldUtf8Case(char* bytes, std::size_t n) {
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII, the bulk of any text, go a word at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if (word & highBits)
                break;
            word = foldAsciiWord(word);
            std::memcpy(bytes + i, &word, 8);
            i += 8;
        }
        while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) {
            auto b = static_cast<unsigned char>(bytes[i]);
            bytes[i] = static_cast<char>(b | (static_cast<unsigned char>(b - 'A') < 26 ? 0x20 : 0));
            ++i;
        }
        if (i >= n)
            break;
        std::size_t len = base::validUtf8Length(std::string_view(bytes + i, n - i));
        if (len == 0) {
            ++i;
            continue;
        }
        foldChar(bytes + i, len);
        i += len;
    }
}

} // namespace gfx
