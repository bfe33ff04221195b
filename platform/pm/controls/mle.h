// The multi-line edit control (WC_MLE): holds exactly the bytes it is given,
// shows them as lines (UTF-8, code page 850 for other bytes), with keyboard
// and mouse selection, scroll bars drawn inside, and a read-only mode. Built
// for output panes that take in megabytes: appends cost only what is
// appended, painting only what is visible, and past its capacity it drops
// its oldest lines.
#pragma once

#include "controls/caret_blink.h"
#include "controls/column_tracker.h"
#include "controls/edit_keys.h"
#include "controls/line_view.h"
#include "controls/scroll_bar.h"
#include "controls/selection.h"
#include "controls/text_store.h"
#include "gfx/gfx.h"
#include "pmwin.h"

namespace pm::controls {

class Mle {
public:
    Mle(HWND hwnd, const CREATESTRUCT& cs);
    MRESULT proc(ULONG msg, MPARAM mp1, MPARAM mp2);
    void destroy();

private:
    // Messages (mle.cpp).
    MRESULT onControlMessage(ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT queryParams(WNDPARAMS* wp) const;
    MRESULT setParams(const WNDPARAMS* wp);
    std::size_t position(MPARAM mp) const; // an IPT, -1 meaning the cursor

    // Changing the text (mle_editing.cpp).
    void replace(std::size_t from, std::size_t to, std::string_view bytes, bool caretAfter);
    std::size_t insertAtSelection(std::string_view bytes);
    void dropOldest();
    void recountColumns(std::size_t fromLine, std::size_t toLine);
    void select(std::size_t anchor, std::size_t cursor);
    bool copy() const;
    std::size_t cut();
    std::size_t paste();
    std::size_t clear();

    // Keys (mle_keys.cpp).
    MRESULT onChar(MPARAM mp1, MPARAM mp2);
    bool apply(const EditKey& key);
    bool edit(const EditKey& key);
    void moveCursor(std::size_t pos, bool extend);
    std::size_t charLeft(std::size_t pos) const;
    std::size_t charRight(std::size_t pos) const;
    std::size_t wordLeft(std::size_t pos) const;
    std::size_t wordRight(std::size_t pos) const;
    std::size_t lineMove(std::ptrdiff_t lines);

    // Mouse and scrolling (mle_mouse.cpp).
    MRESULT onMouse(ULONG msg, MPARAM mp1, MPARAM mp2);
    void pressBar(ScrollBar& bar, int x, int y);
    void stepBar(bool vertical, ScrollBar::Part part);
    void onRepeatTimer();
    void onScroll(bool vertical, USHORT cmd, SHORT pos);

    // View: geometry, scrolling, hits and painting (mle_view.cpp).
    void layoutFrame();
    int visibleLines() const;
    int viewWidth() const;
    int lineTop(std::size_t line) const;
    LineView viewOf(std::size_t line, int xFrom, int xTo) const;
    int caretX(std::size_t pos) const;
    std::size_t posInLine(std::size_t line, int x) const;
    std::size_t posAtPoint(int x, int y) const;
    void scrollTo(std::ptrdiff_t top, int x, int xLimit = 0);
    void scrollToCursor();
    void syncBars();
    void invalidateLines(std::size_t first, std::size_t last);
    void invalidateText();
    void invalidateRect(const gfx::Rect& r);
    void paint();
    void paintLine(gfx::Painter& p, std::size_t line, std::size_t cursorLine);
    int contentWidth() const;

    HWND hwnd_;
    ULONG style_;
    TextStore text_;
    Selection sel_;
    ColumnTracker columns_;
    bool readOnly_;
    bool changed_ = false;
    CaretBlink caret_;
    gfx::Font font_;
    int lineHeight_ = 1;
    int cellWidth_ = 1;

    gfx::Rect textRect_; // where lines are drawn
    ScrollBar vbar_{true};
    ScrollBar hbar_{false};
    gfx::Rect vbarShown_, hbarShown_; // thumbs as last drawn
    std::size_t topLine_ = 0;
    int xOffset_ = 0; // pixels scrolled to the left
    int goalX_ = -1;  // the column kept by Up and Down
    // Where the last long line laid out was entered; cleared by edits before
    // it. Pixels and hits move in hardly any text, so counting on from it
    // keeps a long line as cheap as a short one.
    mutable ColumnMark mark_;

    enum class Drag { None, Text, Thumb, Repeat };
    Drag drag_ = Drag::None;
    bool dragVertical_ = true;
    ScrollBar::Part pressed_ = ScrollBar::Part::None;
    int grab_ = 0; // where the thumb was grabbed, from its start
    int mouseX_ = 0, mouseY_ = 0;
};

} // namespace pm::controls
