#include "controls/column_tracker.h"

#include "controls/display_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pm::controls {

namespace {

// What a byte does to the column count, without decoding: continuation
// bytes and NUL add nothing, so a character split across two appends is
// still counted once. Lead bytes of the East Asian blocks (U+3000..U+DFFF)
// and of four-byte characters (emoji) count two, as such characters are
// drawn about twice as wide. Tabs and line breaks are special.
constexpr std::uint8_t kWidthMask = 0x03;
constexpr std::uint8_t kSpecial = 0x10;
constexpr std::uint8_t kPlain = 0x20; // printable ASCII or tab

constexpr std::array<std::uint8_t, 256> makeTable() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t width = 1;
        if (c == 0 || (c & 0xC0) == 0x80)
            width = 0;
        else if ((c >= 0xE3 && c <= 0xED) || (c >= 0xF0 && c <= 0xF4))
            width = 2;
        t[c] = width;
        if (c == '\t' || c == '\n' || c == '\r')
            t[c] = kSpecial;
        if ((c >= 0x20 && c < 0x7F) || c == '\t')
            t[c] |= kPlain;
    }
    return t;
}
constexpr auto kTable = makeTable();

int nextTabStop(int column) {
    return (column / kTabColumns + 1) * kTabColumns;
}

} // namespace

void ColumnTracker::appended(std::string_view bytes) {
    int column = endColumn_, widest = widest_;
    bool plain = endPlain_;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const std::uint8_t k = kTable[c];
        if (k & kSpecial) [[unlikely]] {
            if (c == '\t') {
                column = nextTabStop(column);
            } else {
                widest = std::max(widest, column);
                column = 0;
                plain = true;
            }
            continue;
        }
        column += k & kWidthMask;
        plain = plain && (k & kPlain);
    }
    endColumn_ = column;
    endPlain_ = plain;
    widest_ = std::max(widest, column);
}

void ColumnTracker::lineCounted(int columns, bool last, bool plain) {
    widest_ = std::max(widest_, columns);
    if (last) {
        endColumn_ = columns;
        endPlain_ = plain;
    }
}

void ColumnTracker::reset() {
    widest_ = endColumn_ = 0;
    endPlain_ = true;
}

int estimateColumns(std::string_view line, int startColumn) {
    int column = startColumn;
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        column = c == '\t' ? nextTabStop(column) : column + (kTable[c] & kWidthMask);
    }
    return column;
}

bool isPlainLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return kTable[static_cast<unsigned char>(c)] & kPlain; });
}

} // namespace pm::controls
