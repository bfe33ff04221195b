/*
 * Holds a list's strings, its selected index and its first visible index, and turns them into
 * rows, a scroll bar and messages to the owner. Sizes are worked out from the window and its font
 * on each call, so nothing measured is stored. Methods that change the state mark the window for
 * repainting, and paint() later draws it. A click or a requested selection runs through select(),
 * which clamps, scrolls and, if asked, tells the owner. The y axis grows upwards, so rows count
 * down from the top edge.
 */
#include "controls/list_box_state.h"

#include "controls/control_text.h"
#include "controls/control_window.h"
#include "controls/list_box.h"
#include "core/window_system.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

constexpr int kBorder = 2;
constexpr int kPadding = 4;
constexpr int kBarWidth = 10;
constexpr gfx::Rgb kTrack = 0xE4E4E4;

gfx::Font fontOf(HWND hwnd) {
    return windowFont(hwnd, gfx::Font::defaultUi());
}

} // namespace

// The first item becomes selected without a notification; an empty list has selection -1.
void ListBoxState::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    selection_ = items_.empty() ? -1 : 0;
    top_ = 0;
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

int ListBoxState::itemHeight() const {
    return fontOf(hwnd_).height() + 2;
}

// The inverse of visibleCount(): with 16-pixel rows, 5 items need 84 pixels, and taking off both
// borders leaves 80, again 5 rows.
int ListBoxState::heightFor(int items) const {
    return std::max(1, items) * itemHeight() + 2 * kBorder;
}

gfx::Rect ListBoxState::itemsArea() const {
    gfx::Rect r = controls::clientRect(hwnd_);
    return {r.xLeft + kBorder, r.yBottom + kBorder, r.xRight - kBorder - kBarWidth,
            r.yTop - kBorder};
}

gfx::Rect ListBoxState::barArea() const {
    gfx::Rect a = itemsArea();
    return {a.xRight, a.yBottom, a.xRight + kBarWidth, a.yTop};
}

gfx::Rect ListBoxState::thumb() const {
    gfx::Rect bar = barArea();
    int count = static_cast<int>(items_.size());
    if (count <= visibleCount())
        return {};
    // With a 200-pixel bar, 50 items and 10 visible, the thumb is 40 pixels long. The remaining
    // 160 are spread over the 40 possible values of top_ past 0, so top_ 40 puts the thumb exactly
    // at the bottom.
    int size = std::max(8, bar.height() * visibleCount() / count);
    int offset = (bar.height() - size) * top_ / std::max(1, count - visibleCount());
    return {bar.xLeft, bar.yTop - offset - size, bar.xRight, bar.yTop - offset};
}

void ListBoxState::pageTowards(int y) {
    gfx::Rect t = thumb();
    if (t.empty())
        return;
    if (y >= t.yTop)
        scrollBy(-visibleCount());
    else if (y < t.yBottom)
        scrollBy(visibleCount());
}

int ListBoxState::visibleCount() const {
    return std::max(1, itemsArea().height() / itemHeight());
}

int ListBoxState::indexAt(int y) const {
    gfx::Rect a = itemsArea();
    if (y >= a.yTop || y < a.yBottom)
        return -1;
    // The top edge itself is outside, hence the -1. With yTop 100, 16-pixel rows and top_ 3, y 99
    // to 84 give item 3 and y 83 gives item 4.
    int index = top_ + (a.yTop - 1 - y) / itemHeight();
    return index < static_cast<int>(items_.size()) ? index : -1;
}

void ListBoxState::clampTop() {
    int maxTop = std::max(0, static_cast<int>(items_.size()) - visibleCount());
    top_ = std::clamp(top_, 0, maxTop);
}

void ListBoxState::select(int index, bool tell) {
    if (items_.empty())
        return;
    index = std::clamp(index, 0, static_cast<int>(items_.size()) - 1);
    // Scrolls no further than needed: with 10 rows visible from 0, selecting 12 makes top_ 3, so
    // items 3 to 12 show.
    if (index < top_)
        top_ = index;
    else if (index >= top_ + visibleCount())
        top_ = index - visibleCount() + 1;
    clampTop();
    bool changed = index != selection_;
    selection_ = index;
    WinInvalidateRect(hwnd_, nullptr, FALSE);
    // The owner is told last, so that it finds the new selection if it asks while handling the
    // message.
    if (changed && tell)
        notify(kListSelect);
}

void ListBoxState::click(int index) {
    int before = selection_;
    select(index, true);
    // select() has already told of a changed selection, so this adds a message only for a click
    // that changed nothing.
    if (tellEveryClick_ && selection_ == before && before >= 0)
        notify(kListSelect);
}

void ListBoxState::insert(int index, std::string text) {
    int count = static_cast<int>(items_.size());
    if (index < 0 || index > count)
        index = count;
    items_.insert(items_.begin() + index, std::move(text));
    // The selection stays on the same text: with item 2 selected, inserting at 1 makes it 3. A
    // selection of -1 stays -1.
    if (selection_ >= index)
        ++selection_;
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

void ListBoxState::clear() {
    items_.clear();
    selection_ = -1;
    top_ = 0;
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

void ListBoxState::scrollBy(int lines) {
    top_ += lines;
    clampTop();
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

void ListBoxState::enter() {
    if (selection_ >= 0)
        notify(kListEnter);
}

void ListBoxState::notify(USHORT code) {
    HWND owner = WinQueryWindow(hwnd_, QW_OWNER);
    USHORT id = WinQueryWindowUShort(hwnd_, QWS_ID);
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd_));
}

void ListBoxState::paint(gfx::Painter& p) const {
    gfx::Rect all = controls::clientRect(hwnd_);
    p.fillRect(all, gfx::colors::windowBackground);
    p.bevel(all, false, kBorder);
    gfx::Rect area = itemsArea();
    gfx::Font font = fontOf(hwnd_);
    bool focused = WinQueryFocus(HWND_DESKTOP) == hwnd_;
    int h = itemHeight();
    p.pushClip(area);
    // The loop goes on while any part of a row fits, so the last one may be cut off by the clip;
    // visibleCount() leaves such a row out.
    for (int i = top_, y = area.yTop; i < static_cast<int>(items_.size()) && y > area.yBottom;
         ++i, y -= h) {
        gfx::Rect row{area.xLeft, y - h, area.xRight, y};
        gfx::Rgb fg = gfx::colors::windowText;
        if (i == selection_) {
            p.fillRect(row, focused ? gfx::colors::highlightBackground : gfx::colors::buttonFace);
            fg = focused ? gfx::colors::highlightText : gfx::colors::windowText;
        }
        int baseline = y - 1 - font.ascent();
        p.drawText(displayText(items_[static_cast<std::size_t>(i)]), row.xLeft + kPadding, baseline,
                   font, fg);
    }
    p.popClip();

    // The scroll bar shows where the view is; clicks beside the thumb page.
    p.fillRect(barArea(), kTrack);
    if (gfx::Rect t = thumb(); !t.empty()) {
        p.fillRect(t, gfx::colors::buttonFace);
        p.bevel(t, true, 1);
    }
}

} // namespace pm::dialogs
