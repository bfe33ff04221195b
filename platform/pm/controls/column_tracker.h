// The widest line of a multi-line edit control in columns, for the range of
// the horizontal scroll bar. Appends are counted as they arrive; other edits
// re-count only the lines they touch, and the width never shrinks then (a
// slightly long scroll range is harmless, a full re-count of a big text on
// every keystroke is not).
#pragma once

#include <cstddef>
#include <string_view>

namespace pm::controls {

class ColumnTracker {
public:
    // Bytes added at the end of the text.
    void appended(std::string_view bytes);
    // A line somewhere was re-counted; last tells whether it is the last line.
    void lineCounted(int columns, bool last, bool plain);
    void reset();

    int widest() const { return widest_; }
    int endColumn() const { return endColumn_; }
    // True while the last line holds printable ASCII and tabs only: then its
    // columns are exact in a monospace font.
    bool endIsPlain() const { return endPlain_; }

private:
    int widest_ = 0;
    int endColumn_ = 0; // of the last line
    bool endPlain_ = true;
};

// The columns of a line, estimated as the tracker counts them: one per
// character (two for wide ones), tabs to the next stop.
int estimateColumns(std::string_view line, int startColumn = 0);
// Printable ASCII and tabs only.
bool isPlainLine(std::string_view line);

} // namespace pm::controls
