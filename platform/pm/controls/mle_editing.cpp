// Changing the multi-line edit control's text: one primitive that keeps the
// selection, the view, the line widths and the capacity in order.
#include "base/utf8.h"
#include "controls/control_window.h"
#include "controls/mle.h"
#include "controls/mle_capacity.h"

namespace pm::controls {

std::atomic<std::size_t>& mleCapacitySetting() {
    static std::atomic<std::size_t> capacity{kDefaultMleCapacity};
    return capacity;
}

std::size_t mleCapacity() {
    return mleCapacitySetting().load(std::memory_order_relaxed);
}

// Replaces [from, to) with bytes. With caretAfter the selection becomes the
// caret after the new bytes; otherwise it moves along with the text.
void Mle::splice(std::size_t from, std::size_t to, std::string_view bytes, bool caretAfter) {
    from = std::min(from, text_.size());
    to = std::clamp(to, from, text_.size());
    if (from == to && bytes.empty())
        return;
    const bool append = from == to && from == text_.size();
    if (from < mark_.pos)
        mark_ = ColumnMark{};
    const std::size_t firstLine = text_.lineOf(from);
    const std::size_t lastLineBefore = text_.lineOf(to);
    const std::size_t linesBefore = text_.lineCount();
    text_.erase(from, to);
    text_.insert(from, bytes);
    styles_.replaced(from, to, bytes.size());
    const std::size_t end = from + bytes.size();
    const std::size_t lastLine = text_.lineOf(end);
    const auto added =
        static_cast<std::ptrdiff_t>(text_.lineCount()) - static_cast<std::ptrdiff_t>(linesBefore);

    auto follow = [&](std::size_t p) {
        if (p <= from)
            return p;
        return p >= to ? p - (to - from) + bytes.size() : from;
    };
    if (caretAfter)
        sel_.set(end, end);
    else
        sel_.set(follow(sel_.anchor), follow(sel_.cursor));

    if (text_.size() == 0)
        columns_.reset();
    else if (append)
        columns_.appended(bytes);
    else
        recountColumns(firstLine, lastLine);

    if (lastLineBefore < topLine_) {
        // All above the view: it keeps showing the same lines.
        topLine_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(topLine_) + added);
    } else {
        topLine_ = std::min(topLine_, firstLine);
        // Lines below the change move only if the number of lines changed.
        invalidateLines(firstLine, added == 0 ? lastLine : SIZE_MAX);
    }

    changed_ = true;
    dropOldest();
    scrollTo(static_cast<std::ptrdiff_t>(topLine_), xOffset_, xOffset_); // keeps it in range
    notifyOwner(hwnd_, MLN_CHANGE);
}

std::size_t Mle::insertAtSelection(std::string_view bytes) {
    std::size_t line = text_.lineOf(sel_.cursor);
    bool following = line >= topLine_ && line < topLine_ + static_cast<std::size_t>(visibleLines());
    splice(sel_.min(), sel_.max(), bytes, true);
    if (following)
        scrollToCursor();
    return bytes.size();
}

// Past the capacity the oldest text goes, so that the last `capacity` bytes
// stay. The cut moves on to the next line start when that is near, so the top
// line is whole; a longer line is cut inside, at a character boundary. Never
// more: a line that was cut once must not go whole when the next bytes come.
std::size_t mleLineSlack(std::size_t capacity) {
    return std::min(capacity / 4, std::size_t{64} << 10);
}

void Mle::dropOldest() {
    const std::size_t capacity = mleCapacity();
    if (text_.size() <= capacity)
        return;
    const std::size_t excess = text_.size() - capacity;
    const std::size_t line = text_.lineOf(excess);
    std::size_t cut = text_.lineStart(line);
    if (cut < excess) {
        const std::size_t next =
            line + 1 < text_.lineCount() ? text_.lineStart(line + 1) : text_.size();
        if (next - excess <= mleLineSlack(capacity)) {
            cut = next;
        } else {
            // What follows a cut through a character is the rest of it, as
            // far as a sequence goes: it goes too.
            cut = excess;
            for (int k = 0; k < 3 && cut < text_.size() && base::isUtf8Continuation(text_.at(cut));
                 ++k)
                ++cut;
        }
    }
    const std::size_t lines = text_.lineOf(cut);
    text_.dropFront(cut);
    styles_.droppedFront(cut);
    mark_ = ColumnMark{};
    auto shift = [&](std::size_t p) { return p > cut ? p - cut : 0; };
    sel_.set(shift(sel_.anchor), shift(sel_.cursor));
    if (topLine_ < lines)
        invalidateText(); // what was shown is gone
    topLine_ = topLine_ > lines ? topLine_ - lines : 0;
}

void Mle::recountColumns(std::size_t fromLine, std::size_t toLine) {
    const std::size_t last = text_.lineCount() - 1;
    toLine = std::min(toLine, last);
    ColumnTracker counted;
    text_.read(text_.lineStart(fromLine), text_.lineEnd(toLine), [&](std::string_view s) {
        counted.appended(s);
        return true;
    });
    columns_.merge(counted, toLine == last);
}

void Mle::select(std::size_t anchor, std::size_t cursor) {
    Selection old = sel_;
    sel_.set(anchor, cursor);
    goalX_ = -1;
    shell_.caret().restart();
    if (old == sel_)
        return;
    if (old.empty() && sel_.empty()) {
        std::size_t a = text_.lineOf(old.cursor), b = text_.lineOf(sel_.cursor);
        invalidateLines(std::min(a, b), std::max(a, b));
        return;
    }
    invalidateLines(text_.lineOf(std::min(old.min(), sel_.min())),
                    text_.lineOf(std::max(old.max(), sel_.max())));
}

} // namespace pm::controls
