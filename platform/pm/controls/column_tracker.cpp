#include "controls/column_tracker.h"

#include "controls/display_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pm::controls {

namespace {

// What a byte does to the count, without decoding: continuation bytes and
// NUL add nothing, so a character split across two appends is still counted
// once. Lead bytes of U+3000..U+DFFF (East Asian scripts) and of four-byte
// characters (emoji) mark a wide character.
constexpr std::uint8_t kCharacter = 0x01;
constexpr std::uint8_t kWide = 0x02;
constexpr std::uint8_t kPlain = 0x04; // printable ASCII or tab
constexpr std::uint8_t kControl = 0x08;

constexpr std::array<std::uint8_t, 256> makeTable() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t k = (c == 0 || (c & 0xC0) == 0x80) ? 0 : kCharacter;
        if ((c >= 0xE3 && c <= 0xED) || (c >= 0xF0 && c <= 0xF4))
            k |= kWide;
        if (c == '\t' || c == '\n' || c == '\r')
            k = kControl;
        if ((c >= 0x20 && c < 0x7F) || c == '\t')
            k |= kPlain;
        t[c] = k;
    }
    return t;
}
constexpr auto kTable = makeTable();

} // namespace

void ColumnTracker::count(Line& line, std::string_view bytes) {
    // Locals, not the fields: bytes read through a char pointer could alias
    // them, which would keep every field in memory through the loop.
    int column = line.column, wide = line.wide;
    bool plain = line.plain;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const std::uint8_t k = kTable[c];
        if (k & kControl) [[unlikely]] {
            if (c == '\t') {
                column = (column / kTabColumns + 1) * kTabColumns;
                continue;
            }
            column = wide = 0; // appended() splits at line breaks first
            plain = true;
            continue;
        }
        column += k & kCharacter;
        wide += (k & kWide) >> 1;
        plain = plain && (k & kPlain);
    }
    line.column = column;
    line.wide = wide;
    line.plain = plain;
    line.bytes += bytes.size();
}

void ColumnTracker::appended(std::string_view bytes) {
    // Line by line, so that every finished line is measured.
    std::size_t from = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            count(end_, bytes.substr(from, i - from));
            widest_ = std::max(widest_, endWidth());
            end_ = Line{};
            from = i + 1;
        }
    }
    count(end_, bytes.substr(from));
    widest_ = std::max(widest_, endWidth());
}

void ColumnTracker::merge(const ColumnTracker& counted, bool endsText) {
    widest_ = std::max(widest_, counted.widest_);
    if (endsText)
        end_ = counted.end_;
}

void ColumnTracker::reset() {
    widest_ = 0;
    end_ = Line{};
}

} // namespace pm::controls
