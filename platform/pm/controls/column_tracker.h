// The widths of a multi-line edit control's lines in columns, counted as
// text arrives so that nothing has to be laid out for it: the widest line
// (for the range of the horizontal scroll bar) and the last line (where the
// caret of arriving output is).
//
// Appends are counted byte by byte; other edits re-count only the lines they
// touch, and the widest width never shrinks then (a slightly long scroll
// range is harmless, a full re-count of a big text on every keystroke is
// not).
#pragma once

#include <cstddef>
#include <string_view>

namespace pm::controls {

class ColumnTracker {
public:
    // Bytes added at the end of the text.
    void appended(std::string_view bytes);
    // Takes the widths of lines counted by another tracker (fed whole lines
    // from somewhere in the text); endsText tells whether they run to the
    // end of the text, so that their last line is the text's last.
    void merge(const ColumnTracker& counted, bool endsText);
    void reset();

    // Estimated widths count East Asian and four-byte characters as two
    // columns, as they are drawn about twice as wide.
    int widest() const { return widest_; }
    int endWidth() const { return end_.column + end_.wide; }
    // The last line's columns as it is drawn: one per character, tabs to
    // the next multiple of eight.
    int endColumn() const { return end_.column; }
    std::size_t endBytes() const { return end_.bytes; }
    // True while the last line holds printable ASCII and tabs only: then its
    // columns are exact in a monospace font.
    bool endIsPlain() const { return end_.plain; }

private:
    struct Line {
        int column = 0;
        int wide = 0; // extra columns of wide characters
        std::size_t bytes = 0;
        bool plain = true;
    };
    static void count(Line& line, std::string_view bytes);

    int widest_ = 0;
    Line end_;
};

} // namespace pm::controls
