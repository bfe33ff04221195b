// The state of one list box, kept in its window words.
#pragma once

#include "gfx/gfx.h"
#include "pmwin.h"

#include <string>
#include <vector>

namespace pm::dialogs {

class ListBoxState {
public:
    ListBoxState(HWND hwnd, bool tellEveryClick) : hwnd_(hwnd), tellEveryClick_(tellEveryClick) {}

    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& items() const { return items_; }
    int selection() const { return selection_; }
    int top() const { return top_; }

    // Moves the selection and scrolls it into view; notify tells the owner.
    void select(int index, bool notify);
    // A click on an item selects it; a public list tells even when it
    // was selected already.
    void click(int index);
    void insert(int index, std::string text);
    void clear();
    void scrollBy(int lines);
    void enter();

    int itemHeight() const;
    int heightFor(int items) const; // the window's, frame included
    int visibleCount() const;
    int indexAt(int y) const; // -1 below the last item
    gfx::Rect itemsArea() const;
    gfx::Rect barArea() const;
    // A click in the scroll bar pages towards it.
    void pageTowards(int y);

    void paint(gfx::Painter& p) const;

private:
    gfx::Rect thumb() const; // empty when everything fits
    void notify(USHORT code);
    void clampTop();

    HWND hwnd_;
    bool tellEveryClick_;
    std::vector<std::string> items_;
    int selection_ = -1;
    int top_ = 0;
};

} // namespace pm::dialogs
