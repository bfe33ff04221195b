// Raw bytes as they are drawn: decoded for display (gfx::bytesToUtf8) with
// tabs expanded to the next multiple of eight columns. Keeps, for every byte
// of the drawn text, the raw offset it came from, so carets and hits can be
// translated both ways.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pm::controls {

constexpr int kTabColumns = 8;

struct DisplayText {
    std::string utf8;
    std::vector<int> rawAt; // one per byte of utf8, plus the raw length at the end

    // The drawn index of the caret before raw offset raw.
    int indexOf(std::size_t raw) const;
    // The raw offset for a caret at a drawn character boundary; inside the
    // blanks of an expanded tab it rounds to the nearer side of the tab.
    std::size_t rawOf(int index) const;
};

// startColumn is the column raw starts at (tabs depend on it).
DisplayText makeDisplayText(std::string_view raw, int startColumn = 0);

// The column after raw when it starts at startColumn, counted exactly as
// makeDisplayText lays it out: one per shown character, none for NUL.
int columnAfter(std::string_view raw, int startColumn);
// The length of the prefix of raw that fills columns up to (not beyond)
// column, ending on a character boundary; *reached gets its column. Only
// characters that start before limit are taken (the bytes after it are
// still read to decode them), so raw may be a window cut out of more text.
std::size_t prefixForColumn(std::string_view raw, int startColumn, int column, int* reached,
                            std::size_t limit = std::string_view::npos);

} // namespace pm::controls
