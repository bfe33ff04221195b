#include "controls/display_text.h"

#include "base/utf8.h"
#include "gfx/gfx.h"

#include <algorithm>

namespace pm::controls {

namespace {

// A column already on a stop moves to the next one: 3 gives 8, 8 gives 16.
int nextTabStop(int column) {
    return (column / kTabColumns + 1) * kTabColumns;
}

// One shown character of raw at i: its byte length and the columns it adds.
struct Step {
    std::size_t bytes;
    int columnAfter;
};

Step step(std::string_view raw, std::size_t i, int column) {
    auto c = static_cast<unsigned char>(raw[i]);
    if (c == '\t')
        return {1, nextTabStop(column)};
    if (c == 0)
        return {1, column};
    if (c < 0x80)
        return {1, column + 1};
    std::size_t len = base::validUtf8Length(raw.substr(i));
    return {std::max<std::size_t>(len, 1), column + 1};
}

} // namespace

int DisplayText::indexOf(std::size_t raw) const {
    // The search needs rawAt in rising order. It finds the first drawn byte at or after raw, so a
    // tab gives its first blank; an offset past the end gives the end of the text.
    auto it = std::lower_bound(rawAt.begin(), rawAt.end(), static_cast<int>(raw));
    return static_cast<int>(it - rawAt.begin()) - (it == rawAt.end() ? 1 : 0);
}

std::size_t DisplayText::rawOf(int index) const {
    index = std::clamp(index, 0, static_cast<int>(utf8.size()));
    int r = rawAt[index];
    if (index == 0 || rawAt[index - 1] != r)
        return static_cast<std::size_t>(r);
    // Inside the drawn form of one raw byte (the blanks of a tab).
    int from = index, to = index;
    while (from > 0 && rawAt[from - 1] == r)
        --from;
    while (to < static_cast<int>(utf8.size()) && rawAt[to] == r)
        ++to;
    // With "\tX" from column 0 the tab fills indexes 0 to 7: index 5 gives 10 > 8 and lands after
    // the tab, index 4 ties and stays before it.
    return static_cast<std::size_t>(2 * (index - from) > to - from ? rawAt[to] : r);
}

DisplayText makeDisplayText(std::string_view raw, int startColumn) {
    std::vector<int> map;
    std::string decoded = gfx::bytesToUtf8(raw, &map);
    DisplayText out;
    out.utf8.reserve(decoded.size());
    out.rawAt.reserve(decoded.size() + 1);
    int column = startColumn;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        auto c = static_cast<unsigned char>(decoded[i]);
        if (c == '\t') {
            int stop = nextTabStop(column);
            out.utf8.append(static_cast<std::size_t>(stop - column), ' ');
            out.rawAt.insert(out.rawAt.end(), static_cast<std::size_t>(stop - column), map[i]);
            column = stop;
            continue;
        }
        if (!base::isUtf8Continuation(c))
            ++column;
        out.utf8 += static_cast<char>(c);
        out.rawAt.push_back(map[i]);
    }
    out.rawAt.push_back(static_cast<int>(raw.size()));
    return out;
}

int columnAfter(std::string_view raw, int startColumn) {
    int column = startColumn;
    for (std::size_t i = 0; i < raw.size();) {
        Step s = step(raw, i, column);
        i += s.bytes;
        column = s.columnAfter;
    }
    return column;
}

std::size_t prefixForColumn(std::string_view raw, int startColumn, int column, int* reached,
                            std::size_t limit) {
    limit = std::min(limit, raw.size());
    int at = startColumn;
    std::size_t i = 0;
    while (i < limit && at < column) {
        auto c = static_cast<unsigned char>(raw[i]);
        if (c >= 0x20 && c < 0x7F) { // the common case, kept quick
            ++at;
            ++i;
            continue;
        }
        Step s = step(raw, i, at);
        // A tab that would pass the target is left out whole: "ab\tc" from 0 to column 5 stops at
        // length 2, to column 8 at length 3.
        if (s.columnAfter > column)
            break;
        i += s.bytes;
        at = s.columnAfter;
    }
    // Characters that add no column (NUL) right at the stop belong before it.
    while (i < limit && raw[i] == '\0')
        ++i;
    if (reached)
        *reached = at;
    return i;
}

} // namespace pm::controls
