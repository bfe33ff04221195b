// The entry field (WC_ENTRYFIELD): one line of UTF-8 text with a caret, a
// selection, a byte limit and horizontal scrolling.
#pragma once

#include "controls/caret_blink.h"
#include "controls/display_text.h"
#include "controls/edit_keys.h"
#include "controls/selection.h"
#include "gfx/gfx.h"
#include "pmwin.h"

#include <optional>
#include <string>

namespace pm::controls {

class EntryField {
public:
    static constexpr std::size_t kDefaultLimit = 32;

    EntryField(HWND hwnd, const CREATESTRUCT& cs);
    MRESULT proc(ULONG msg, MPARAM mp1, MPARAM mp2);
    void destroy();

private:
    enum class Origin { Typed, Pasted };

    static gfx::Font fittingFont(HWND hwnd);

    // Keys and editing (entry_field_editing.cpp).
    MRESULT onChar(MPARAM mp1, MPARAM mp2);
    bool apply(const EditKey& key);
    bool replaceSelection(std::string_view utf8, Origin origin);
    void eraseRange(std::size_t from, std::size_t to);
    void setText(std::string_view text);
    void moveCursor(std::size_t pos, bool extend);
    void select(std::size_t anchor, std::size_t cursor);
    bool copy() const;
    bool cut();
    bool paste();
    bool clear();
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
    const Layout& layout() const;
    gfx::Rect textRect() const;
    int xOf(std::size_t pos) const; // from the text's start
    std::size_t posAtWindowX(int x) const;
    void scrollToCursor();
    void paint();
    void repaint();

    HWND hwnd_;
    ULONG style_;
    std::string text_;
    Selection sel_;
    std::size_t limit_ = kDefaultLimit;
    int scrollX_ = 0;
    bool readOnly_ = false;
    bool changed_ = false;
    bool dragging_ = false;
    CaretBlink caret_;
    gfx::Font font_;
    mutable std::optional<Layout> layout_;
};

} // namespace pm::controls
