// What the multi-line edit control draws over its text without changing
// it: styled runs, and the matches of a pattern; and the search that finds
// those matches.
#include "controls/mle.h"

#include <algorithm>

namespace pm::controls {

namespace {

MRESULT fromBool(bool b) {
    return MRFROMSHORT(b ? TRUE : FALSE);
}

} // namespace

// Negative starts or lengths are refused, while a range past the end is cut to the text. With 10
// bytes of text, start 8 and length 5 style [8, 10).
MRESULT Mle::setStyle(const MLESTYLE* style) {
    if (!style || style->iptStart < 0 || style->cch < 0)
        return fromBool(false);
    const std::size_t from = std::min<std::size_t>(style->iptStart, text_.size());
    const std::size_t to = std::min<std::size_t>(from + style->cch, text_.size());
    TextStyle ts;
    // Without its flag a color stays at the default of TextStyle, whatever clrFore holds.
    if (style->fl & MLSTY_COLOR)
        ts.color = style->clrFore & 0xFFFFFF;
    if (style->fl & MLSTY_BACKCOLOR)
        ts.background = style->clrBack & 0xFFFFFF;
    ts.bold = (style->fl & MLSTY_BOLD) != 0;
    ts.underline = (style->fl & MLSTY_UNDERLINE) != 0;
    // Both ends are cut to the text size, so from never exceeds to here. An empty range, such as a
    // start at or past the end, changes nothing and still reports success.
    if (from >= to)
        return fromBool(from == to);
    styles_.set(from, to, ts);
    // Bold and underline change what is laid out: the long line kept
    // counting may have other columns now.
    mark_ = ColumnMark{};
    invalidateLines(text_.lineOf(from), text_.lineOf(to));
    return fromBool(true);
}

// Answers with the whole span around the position that shares one style, not just the position
// itself. A negative position asks about the cursor.
MRESULT Mle::queryStyle(MPARAM mp1, MLESTYLE* style) const {
    if (!style)
        return fromBool(false);
    const auto ipt = static_cast<LONG>(LONGFROMMP(mp1));
    const std::size_t pos = ipt < 0 ? sel_.cursor : std::min<std::size_t>(ipt, text_.size());
    const StyledSpan span = styles_.at(pos, text_.size());
    const TextStyle& ts = span.style;
    style->iptStart = static_cast<IPT>(span.from);
    style->cch = static_cast<LONG>(span.to - span.from);
    style->fl = (ts.color != TextStyle::kNoColor ? MLSTY_COLOR : 0) |
                (ts.background != TextStyle::kNoColor ? MLSTY_BACKCOLOR : 0) |
                (ts.bold ? MLSTY_BOLD : 0) | (ts.underline ? MLSTY_UNDERLINE : 0);
    style->clrFore = ts.color != TextStyle::kNoColor ? ts.color : 0;
    style->clrBack = ts.background != TextStyle::kNoColor ? ts.background : 0;
    // FALSE means only that the span is unstyled; its start and length have been filled in all the
    // same.
    return fromBool(style->fl != 0);
}

// A failed search leaves data as the caller set it. On success iptStart is overwritten with the
// match, so a caller who wants to search from the cursor again must make it negative again.
MRESULT Mle::search(ULONG flags, MLE_SEARCHDATA* data) {
    if (!data || !data->pchFind || data->cchFind <= 0 || (flags & MLFSEARCH_CHANGEALL))
        return fromBool(false);
    const TextSearch pattern(
        std::string_view(data->pchFind, static_cast<std::size_t>(data->cchFind)),
        (flags & MLFSEARCH_CASESENSITIVE) != 0);
    const std::size_t start =
        data->iptStart < 0 ? sel_.cursor : std::min<std::size_t>(data->iptStart, text_.size());
    std::optional<std::size_t> found;
    if (flags & MLFSEARCH_BACKWARD) {
        const std::size_t stop =
            data->iptStop < 0 ? 0 : std::min<std::size_t>(data->iptStop, text_.size());
        // Going backward, the stop is the lower bound, so it is passed first and defaults to 0
        // instead of the end of the text.
        found = pattern.last(text_, stop, start);
    } else {
        const std::size_t stop =
            data->iptStop < 0 ? text_.size() : std::min<std::size_t>(data->iptStop, text_.size());
        found = pattern.first(text_, start, stop);
    }
    if (!found)
        return fromBool(false);
    data->iptStart = static_cast<IPT>(*found);
    data->cchFound = static_cast<USHORT>(pattern.size());
    if (flags & MLFSEARCH_SELECTMATCH) {
        // The cursor lands behind the match, so a following forward search from the cursor goes on
        // after it.
        select(*found, *found + pattern.size());
        scrollToCursor();
    }
    return fromBool(true);
}

// Null data or an empty pattern removes the highlight.
MRESULT Mle::setHighlight(ULONG flags, const MLE_SEARCHDATA* data) {
    std::optional<TextSearch> next;
    if (data && data->pchFind && data->cchFind > 0)
        next.emplace(std::string_view(data->pchFind, static_cast<std::size_t>(data->cchFind)),
                     (flags & MLFSEARCH_CASESENSITIVE) != 0);
    // This has to be settled before next is moved from. The first test ensures that highlight_
    // holds a pattern whenever next does, which the dereferences rely on. Setting the same pattern
    // again costs no repaint.
    const bool same = next.has_value() == highlight_.has_value() &&
                      (!next || (next->pattern() == highlight_->pattern() &&
                                 next->matchCase() == highlight_->matchCase()));
    highlight_ = std::move(next);
    if (!same)
        invalidateText();
    return fromBool(true);
}

} // namespace pm::controls
