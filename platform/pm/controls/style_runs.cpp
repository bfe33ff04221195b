/*
 * Edits a sorted list of styled runs so that it keeps matching the text beside it. Callers pass
 * offsets into the text now held; origin_ is added on the way in and subtracted on the way out, so
 * stored positions count dropped bytes too. Setting, looking up and replacing start from a binary
 * search for the first run ending past a position, and both set and replaced finish by joining
 * touching runs of equal style.
 */
#include "controls/style_runs.h"

#include <algorithm>

namespace pm::controls {

std::deque<StyleRuns::Run>::const_iterator StyleRuns::firstEndingAfter(std::size_t abs) const {
    return std::partition_point(runs_.begin(), runs_.end(),
                                [&](const Run& r) { return r.to <= abs; });
}

std::deque<StyleRuns::Run>::iterator StyleRuns::firstEndingAfter(std::size_t abs) {
    return std::partition_point(runs_.begin(), runs_.end(),
                                [&](const Run& r) { return r.to <= abs; });
}

void StyleRuns::set(std::size_t from, std::size_t to, const TextStyle& style) {
    if (from >= to || (runs_.empty() && style.plain()))
        return;
    const std::size_t a = origin_ + from, b = origin_ + to;
    // The runs reaching into [a, b) give way, but for what lies outside it.
    auto first = firstEndingAfter(a);
    auto last = first;
    while (last != runs_.end() && last->from < b)
        ++last;
    // Three at most: with [0, 10) bold, a plain style over [3, 6) leaves the head [0, 3) and the
    // tail [6, 10), both cut from the same run.
    Run pieces[3];
    int count = 0;
    if (first != last && first->from < a)
        pieces[count++] = Run{first->from, a, first->style};
    if (!style.plain())
        pieces[count++] = Run{a, b, style};
    if (first != last && std::prev(last)->to > b)
        pieces[count++] = Run{b, std::prev(last)->to, std::prev(last)->style};
    auto at = runs_.erase(first, last);
    // Kept as an index because the insert below invalidates deque iterators.
    std::size_t index = static_cast<std::size_t>(at - runs_.begin());
    runs_.insert(at, pieces, pieces + count);
    // Neighbours that touch and look alike become one run, so that styling
    // output as it arrives keeps one run per stretch.
    std::size_t k = index > 0 ? index - 1 : 0;
    // The range takes in one old neighbour on each side: bold over [4, 8) after a bold [0, 4)
    // gives index 1 and count 1, and the two merge into [0, 8).
    std::size_t end = std::min(index + static_cast<std::size_t>(count) + 1, runs_.size());
    while (k + 1 < end) {
        if (runs_[k].to == runs_[k + 1].from && runs_[k].style == runs_[k + 1].style) {
            runs_[k].to = runs_[k + 1].to;
            runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(k + 1));
            --end;
        } else {
            ++k;
        }
    }
}

StyledSpan StyleRuns::at(std::size_t pos, std::size_t limit) const {
    const std::size_t abs = origin_ + pos;
    auto it = firstEndingAfter(abs);
    if (it != runs_.end() && it->from <= abs)
        return StyledSpan{it->from - origin_, it->to - origin_, it->style};
    std::size_t gapFrom = it == runs_.begin() ? 0 : std::prev(it)->to - origin_;
    std::size_t gapTo = it == runs_.end() ? limit : std::min(limit, it->from - origin_);
    return StyledSpan{gapFrom, gapTo, TextStyle{}};
}

void StyleRuns::replaced(std::size_t from, std::size_t to, std::size_t inserted) {
    if (runs_.empty())
        return;
    const std::size_t a = origin_ + from, b = origin_ + to;
    // Only for p >= b, since the subtraction is unsigned: replacing [2, 5) by 1 byte takes 9 to 7.
    auto shift = [&](std::size_t p) { return p - (b - a) + inserted; };
    for (auto it = firstEndingAfter(a); it != runs_.end();) {
        Run& r = *it;
        if (r.from >= b) {
            r.from = shift(r.from);
            r.to = shift(r.to);
        } else if (r.from < a && r.to > b) {
            r.to = shift(r.to); // the change lies inside: the new text is the run's
        } else if (r.from < a) {
            r.to = a;
        } else if (r.to > b) {
            r.from = a + inserted;
            r.to = shift(r.to);
        } else {
            it = runs_.erase(it);
            continue;
        }
        ++it;
    }
    // Runs brought together by what went between them, and alike, are one
    // from now on: text put between them later is inside the run.
    auto joint = firstEndingAfter(a);
    if (joint != runs_.begin())
        --joint;
    if (joint != runs_.end() && std::next(joint) != runs_.end() &&
        joint->to == std::next(joint)->from && joint->style == std::next(joint)->style) {
        joint->to = std::next(joint)->to;
        runs_.erase(std::next(joint));
    }
}

void StyleRuns::droppedFront(std::size_t n) {
    origin_ += n;
    while (!runs_.empty() && runs_.front().to <= origin_)
        runs_.pop_front();
    // A run straddling the new front loses its dropped part, so that subtracting origin_ from its
    // start can't wrap.
    if (!runs_.empty() && runs_.front().from < origin_)
        runs_.front().from = origin_;
}

void StyleRuns::clear() {
    // origin_ stays: later offsets are still added to it and subtracted again.
    runs_.clear();
}

} // namespace pm::controls
