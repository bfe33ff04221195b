// The one editing engine of the text controls. A control offers its text
// through EditableText; applyEdit turns a decoded key or an edit command
// into moves and changes of it, the same way for a one-line field and a
// multi-line edit, and EditShell gives both the same keys, mouse and caret.
// What differs between them is only what the text answers: a one-line field
// has one line, no vertical moves and takes no line breaks.
#pragma once

#include "controls/caret_blink.h"
#include "controls/edit_keys.h"
#include "controls/selection.h"
#include "controls/word_bounds.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pm::controls {

// Where a change comes from: a field with a limit refuses typed text that
// does not fit, but keeps as much of pasted text as fits.
enum class EditOrigin { Typed, Pasted };

class EditableText {
public:
    virtual std::size_t length() const = 0;
    virtual Selection selection() const = 0;
    virtual bool readOnly() const = 0;
    virtual std::string textIn(std::size_t from, std::size_t to) const = 0;

    // Caret positions around pos. A line break is one character, and a word
    // move stops at the edges of lines.
    virtual std::size_t charBefore(std::size_t pos) const = 0;
    virtual std::size_t charAfter(std::size_t pos) const = 0;
    virtual std::size_t wordBefore(std::size_t pos) const = 0;
    virtual std::size_t wordAfter(std::size_t pos) const = 0;
    virtual std::size_t lineStartAt(std::size_t pos) const = 0;
    virtual std::size_t lineEndAt(std::size_t pos) const = 0;

    // Newline and Tab: whether the text takes them as characters.
    virtual bool takes(EditAction action) const = 0;
    // Clipboard text as the text takes it (one line for a one-line field).
    virtual std::string pastable(std::string_view clipboard) const = 0;

    virtual void moveCaret(std::size_t pos, bool extend) = 0;
    virtual void select(std::size_t anchor, std::size_t cursor) = 0;
    // Moves the caret by lines, or by screenfuls with pages; false where the
    // text has no lines to move through.
    virtual bool moveLines(std::ptrdiff_t count, bool pages, bool extend) = 0;
    // Puts bytes in place of [from, to), the caret after them. Returns how
    // many bytes went in.
    virtual std::size_t replace(std::size_t from, std::size_t to, std::string_view bytes,
                                EditOrigin origin) = 0;

    // The mouse: the position nearest a point of the window, the span a
    // double click selects there (a word) and the one a triple click does
    // (a line).
    virtual std::size_t posAtPoint(int x, int y) const = 0;
    virtual Span wordAround(std::size_t pos) const = 0;
    virtual Span lineAround(std::size_t pos) const = 0;
    // Scrolls the caret into view.
    virtual void showCursor() = 0;

protected:
    ~EditableText() = default;
};

// What every text control does alike with keys, the caret and the mouse
// over its text: keys go through the engine, the caret blinks while the
// control has the focus, a press takes the focus, places the caret (Shift
// extends the selection) and holds the mouse until the release, a drag
// selects, a double click selects a word and a triple click a line. The
// control keeps the rest: painting, scroll bars, its own messages.
class EditShell {
public:
    EditShell(HWND hwnd, EditableText& text) : hwnd_(hwnd), text_(text), caret_(hwnd) {}

    CaretBlink& caret() { return caret_; }
    const CaretBlink& caret() const { return caret_; }

    // WM_CHAR: false for a key the text does not use, to be passed on.
    bool key(MPARAM mp1, MPARAM mp2);
    // WM_SETFOCUS.
    void focusChanged(bool focused) { caret_.setFocus(focused); }

    // The mouse over the text, in window coordinates.
    void press(int x, int y, bool extend); // WM_BUTTON1DOWN
    void doubleClick(int x, int y);        // WM_BUTTON1DBLCLK
    void moveTo(int x, int y);             // WM_MOUSEMOVE
    void release();                        // WM_BUTTON1UP, from anywhere
    // WM_BUTTON3DOWN: the desktop's primary selection is pasted, as the
    // clipboard is by Ctrl+V.
    void middleClick();
    // Between a press in the text and its release, while the mouse selects.
    bool selecting() const { return selecting_; }

    // The control is going: the mouse is let go.
    void destroy();

private:
    void capture();
    // A selection the user made becomes the desktop's primary selection.
    void offerSelection();

    HWND hwnd_;
    EditableText& text_;
    CaretBlink caret_;
    bool selecting_ = false;
    // Tells a triple click from a double one. The display counts the clicks;
    // each one after the first comes as a press followed by a double-click,
    // so a double-click with only its own press since the last one is the
    // third click of a run (or a later one).
    int presses_ = 0;
    bool followsDouble_ = false;
};

// False for a key the text does not use; the control passes it to its owner.
bool applyEdit(EditableText& text, const EditKey& key);

// The clipboard commands, also sent as messages. Each returns the bytes it
// copied, removed or put in; a read-only text removes and takes nothing.
std::size_t copySelection(const EditableText& text);
std::size_t cutSelection(EditableText& text);
std::size_t pasteClipboard(EditableText& text);
std::size_t pastePrimary(EditableText& text);
std::size_t clearSelection(EditableText& text);

} // namespace pm::controls
