#include "controls/column_tracker.h"

#include "controls/display_text.h"

#include <algorithm>

namespace pm::controls {

namespace {

// Per byte, without decoding: continuation bytes and NUL add nothing, so a
// character split across two appends is still counted once. Lead bytes of
// the East Asian blocks (U+3000..U+DFFF) and of four-byte characters
// (emoji) count two, as such characters are drawn about twice as wide.
int advance(int column, unsigned char c) {
    if (c == '\t')
        return (column / kTabColumns + 1) * kTabColumns;
    if (c == 0 || (c & 0xC0) == 0x80)
        return column;
    if ((c >= 0xE3 && c <= 0xED) || (c >= 0xF0 && c <= 0xF4))
        return column + 2;
    return column + 1;
}

bool isPlain(unsigned char c) {
    return (c >= 0x20 && c < 0x7F) || c == '\t';
}

} // namespace

void ColumnTracker::appended(std::string_view bytes) {
    int column = endColumn_;
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n' || c == '\r') {
            widest_ = std::max(widest_, column);
            column = 0;
            endPlain_ = true;
        } else {
            column = advance(column, c);
            endPlain_ = endPlain_ && isPlain(c);
        }
    }
    endColumn_ = column;
    widest_ = std::max(widest_, column);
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

bool isPlainLine(std::string_view line) {
    for (char ch : line)
        if (!isPlain(static_cast<unsigned char>(ch)))
            return false;
    return true;
}

int estimateColumns(std::string_view line, int startColumn) {
    int column = startColumn;
    for (char ch : line)
        column = advance(column, static_cast<unsigned char>(ch));
    return column;
}

} // namespace pm::controls
