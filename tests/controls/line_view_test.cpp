// Long lines are laid out only around the view, placed by their column:
// positions must come out exactly where counting columns from the line's
// start puts them, with or without a remembered column to count on from.
#include "controls/line_view.h"

#include <gtest/gtest.h>

using namespace pm::controls;

namespace {

TEST(LineView, PartsOfALongLineSitAtTheirColumns) {
    const gfx::Font font = gfx::Font::monospace();
    const int cell = font.averageCharWidth();
    std::string line;
    for (int i = 0; line.size() < 30000; ++i)
        line += (i % 7 == 0) ? std::string("\tx\0y", 4) : "caf\xC3\xA9\x82 ";
    TextStore store(1000); // windows of the scan cross many chunk boundaries
    store.insert(0, line);
    ColumnMark mark;
    for (int xFrom : {0, 5000, 40000, 41000, 20000, 90000, 150000}) {
        SCOPED_TRACE(xFrom);
        LineView view(store, 0, line.size(), font, cell, xFrom, xFrom + 400, &mark);
        ASSERT_LT(view.from(), view.to());
        EXPECT_LE(static_cast<std::size_t>(mark.column) * cell, static_cast<std::size_t>(xFrom));
        for (std::size_t pos = view.from(); pos <= view.to(); ++pos) {
            if (pos < line.size() && (line[pos] & 0xC0) == 0x80 && line[pos - 1] == '\xC3')
                continue; // inside é
            int expected = columnAfter(std::string_view(line).substr(0, pos), 0) * cell;
            ASSERT_EQ(view.xOf(pos), expected) << "pos " << pos;
            bool besideNul =
                (pos > 0 && line[pos - 1] == '\0') || (pos < line.size() && line[pos] == '\0');
            if (!besideNul) { // a NUL takes no room: both its sides are one place
                ASSERT_EQ(view.posAt(expected), pos) << "pos " << pos;
            }
        }
    }
}

} // namespace
