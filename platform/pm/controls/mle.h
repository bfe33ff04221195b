// The multi-line edit control (WC_MLE): holds exactly the bytes it is given,
// shows them as lines (UTF-8, code page 850 for other bytes), with keyboard
// and mouse selection, scroll bars drawn inside, and a read-only mode. Built
// for output panes that take in megabytes: appends cost only what is
// appended, painting only what is visible, and past its capacity it drops
// its oldest lines.
#pragma once

#include "controls/column_tracker.h"
#include "controls/edit_engine.h"
#include "controls/line_view.h"
#include "controls/scroll_bar.h"
#include "controls/selection.h"
#include "controls/style_runs.h"
#include "controls/text_search.h"
#include "controls/text_store.h"
#include "gfx/gfx.h"
#include "pmwin.h"

#include <optional>

namespace pm::controls {

struct TextColors;

class Mle final : private EditableText {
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

    // Styles over the text, searching, and the matches marked (mle_marks.cpp).
    MRESULT setStyle(const MLESTYLE* style);
    MRESULT queryStyle(MPARAM mp1, MLESTYLE* style) const;
    MRESULT search(ULONG flags, MLE_SEARCHDATA* data);
    MRESULT setHighlight(ULONG flags, const MLE_SEARCHDATA* data);
    const StyleRuns* stylesShown() const { return styles_.empty() ? nullptr : &styles_; }

    // Changing the text (mle_editing.cpp).
    void splice(std::size_t from, std::size_t to, std::string_view bytes, bool caretAfter);
    std::size_t insertAtSelection(std::string_view bytes);
    void dropOldest();
    void recountColumns(std::size_t fromLine, std::size_t toLine);

    // The text as the editing engine sees it (mle_keys.cpp).
    std::size_t length() const override { return text_.size(); }
    Selection selection() const override { return sel_; }
    bool readOnly() const override { return readOnly_; }
    std::string textIn(std::size_t from, std::size_t to) const override;
    std::size_t charBefore(std::size_t pos) const override;
    std::size_t charAfter(std::size_t pos) const override;
    std::size_t wordBefore(std::size_t pos) const override;
    std::size_t wordAfter(std::size_t pos) const override;
    std::size_t lineStartAt(std::size_t pos) const override;
    std::size_t lineEndAt(std::size_t pos) const override;
    bool takes(EditAction action) const override;
    std::string pastable(std::string_view clipboard) const override;
    void moveCaret(std::size_t pos, bool extend) override;
    void select(std::size_t anchor, std::size_t cursor) override;
    bool moveLines(std::ptrdiff_t count, bool pages, bool extend) override;
    std::size_t replace(std::size_t from, std::size_t to, std::string_view bytes,
                        EditOrigin origin) override;
    std::size_t posAtPoint(int x, int y) const override;
    Span wordAround(std::size_t pos) const override;
    Span lineAround(std::size_t pos) const override;
    void showCursor() override { scrollToCursor(); }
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
    void scrollTo(std::ptrdiff_t top, int x, int xLimit = 0);
    void scrollToCursor();
    void syncBars();
    void invalidateLines(std::size_t first, std::size_t last);
    void invalidateText();
    void invalidateRect(const gfx::Rect& r);
    void paint();
    void paintLine(gfx::Painter& p, std::size_t line, std::size_t cursorLine,
                   const TextColors& colors);
    int contentWidth() const;

    HWND hwnd_;
    ULONG style_;
    TextStore text_;
    StyleRuns styles_;
    std::optional<TextSearch> highlight_; // the pattern whose matches are marked
    Selection sel_;
    ColumnTracker columns_;
    bool readOnly_;
    bool changed_ = false;
    EditShell shell_{hwnd_, *this};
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

    enum class Drag { None, Thumb, Repeat }; // of a scroll bar
    Drag drag_ = Drag::None;
    bool dragVertical_ = true;
    ScrollBar::Part pressed_ = ScrollBar::Part::None;
    int grab_ = 0; // where the thumb was grabbed, from its start
    int mouseX_ = 0, mouseY_ = 0;
};

} // namespace pm::controls
