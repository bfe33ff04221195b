// The entry field (WC_ENTRYFIELD): one line of UTF-8 text with a caret, a
// selection, a byte limit and horizontal scrolling.
#pragma once

#include "controls/display_text.h"
#include "controls/edit_engine.h"
#include "controls/selection.h"
#include "gfx/gfx.h"
#include "pmwin.h"

#include <optional>
#include <string>

namespace pm::controls {

class EntryField final : private EditableText {
public:
    static constexpr std::size_t kDefaultLimit = 32;

    EntryField(HWND hwnd, const CREATESTRUCT& cs);
    MRESULT proc(ULONG msg, MPARAM mp1, MPARAM mp2);
    void destroy();

private:
    static gfx::Font fittingFont(HWND hwnd);

    // The text as the editing engine sees it (entry_field_editing.cpp).
    std::size_t length() const override { return text_.size(); }
    Selection selection() const override { return sel_; }
    bool readOnly() const override { return readOnly_; }
    std::string textIn(std::size_t from, std::size_t to) const override;
    std::size_t charBefore(std::size_t pos) const override;
    std::size_t charAfter(std::size_t pos) const override;
    std::size_t wordBefore(std::size_t pos) const override;
    std::size_t wordAfter(std::size_t pos) const override;
    std::size_t lineStartAt(std::size_t) const override { return 0; }
    std::size_t lineEndAt(std::size_t) const override { return text_.size(); }
    bool takes(EditAction) const override { return false; }
    std::string pastable(std::string_view clipboard) const override;
    void moveCaret(std::size_t pos, bool extend) override;
    void select(std::size_t anchor, std::size_t cursor) override;
    bool moveLines(std::ptrdiff_t, bool, bool) override { return false; }
    std::size_t replace(std::size_t from, std::size_t to, std::string_view utf8,
                        EditOrigin origin) override;
    std::size_t posAtPoint(int x, int) const override { return posAtWindowX(x); }
    Span wordAround(std::size_t pos) const override;
    Span lineAround(std::size_t) const override { return Span{0, text_.size()}; }
    void showCursor() override;

    void onComposition();
    void setText(std::string_view text);
    void changed();

    // Window text and mouse (entry_field.cpp).
    MRESULT queryParams(WNDPARAMS* wp) const;
    MRESULT setParams(const WNDPARAMS* wp);
    MRESULT onMouse(ULONG msg, MPARAM mp1, MPARAM mp2);

    // Display (entry_field_view.cpp).
    struct Layout {
        DisplayText display;
        gfx::TextLine line;
    };
    // Laid out with an input method's composition shown at the caret, where
    // it is not yet part of the text.
    const Layout& layout() const;
    std::size_t shownOf(std::size_t pos) const; // a text offset in what is shown
    std::size_t textOf(std::size_t shown) const;
    gfx::Rect textRect() const;
    int xOf(std::size_t pos) const; // from the text's start
    int caretX() const;
    std::size_t posAtWindowX(int x) const;
    void scrollToCursor();
    void paint();
    std::optional<gfx::Rect> paintText(); // where the caret is
    void repaint();

    HWND hwnd_;
    ULONG style_;
    std::string text_;
    Selection sel_;
    std::size_t limit_ = kDefaultLimit;
    int scrollX_ = 0;
    bool readOnly_ = false;
    bool changed_ = false;
    EditShell shell_{hwnd_, *this};
    gfx::Font font_;
    mutable std::optional<Layout> layout_;
    std::string composition_; // empty unless an input method is composing
    std::size_t compositionCaret_ = 0;
};

} // namespace pm::controls
