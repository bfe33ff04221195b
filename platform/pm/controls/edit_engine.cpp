/*
 * Carries out edit actions on any text that implements EditableText and keeps nothing between
 * calls. applyEdit offers an action first to move, which leaves the bytes alone, and then, for
 * writable text, to change. The clipboard commands serve both those two functions and controls
 * that call them directly, so they check for read-only text themselves. Each change ends in the
 * text's own replace, which decides how much goes in and moves the caret.
 */
#include "controls/edit_engine.h"
#include "controls/clipboard_text.h"
#include "controls/utf8_caret.h"

namespace pm::controls {

namespace {

bool move(EditableText& text, const EditKey& key) {
    using A = EditAction;
    const Selection sel = text.selection();
    const std::size_t cur = sel.cursor;
    // An arrow without Shift first collapses a selection to its edge.
    const bool collapse = !key.extend && !sel.empty();
    switch (key.action) {
    case A::CharLeft:
        text.moveCaret(collapse ? sel.edge(false) : text.charBefore(cur), key.extend);
        return true;
    case A::CharRight:
        text.moveCaret(collapse ? sel.edge(true) : text.charAfter(cur), key.extend);
        return true;
    case A::WordLeft:
        // Only the two character moves collapse a selection; word and line moves start from the
        // cursor even when text is selected.
        text.moveCaret(text.wordBefore(cur), key.extend);
        return true;
    case A::WordRight:
        text.moveCaret(text.wordAfter(cur), key.extend);
        return true;
    case A::LineStart:
        text.moveCaret(text.lineStartAt(cur), key.extend);
        return true;
    case A::LineEnd:
        text.moveCaret(text.lineEndAt(cur), key.extend);
        return true;
    case A::TextStart:
        text.moveCaret(0, key.extend);
        return true;
    case A::TextEnd:
        text.moveCaret(text.length(), key.extend);
        return true;
    case A::LineUp:
    case A::LineDown:
        // Read-only text has no caret to steer line by line: plain Up and
        // Down belong to the owner (a command history, say); with Shift
        // they still select.
        if (text.readOnly() && !key.extend)
            return false;
        // A one-line field answers false here, so the key falls through change as well and ends up
        // with the owner.
        return text.moveLines(key.action == A::LineUp ? -1 : 1, false, key.extend);
    case A::PageUp:
    case A::PageDown:
        return text.moveLines(key.action == A::PageUp ? -1 : 1, true, key.extend);
    case A::SelectAll:
        text.select(0, text.length());
        return true;
    // Copy sits among the moves because it alters no text, so it works on read-only text too. It
    // counts as handled even with nothing selected.
    case A::Copy:
        copySelection(text);
        return true;
    default:
        return false;
    }
}

// Call only for writable text: the direct replace calls below do not test readOnly themselves.
bool change(EditableText& text, const EditKey& key) {
    using A = EditAction;
    const Selection sel = text.selection();
    const std::size_t cur = sel.cursor;
    switch (key.action) {
    case A::Backspace:
    case A::Delete:
    case A::DeleteWordLeft:
        // A selection goes as a whole, whichever of the three keys was pressed. Otherwise the
        // range runs from the caret to its neighbour in bytes: in "aé" with the caret at 3,
        // Backspace removes [1, 3).
        if (!sel.empty())
            clearSelection(text);
        else if (key.action == A::Delete)
            text.replace(cur, text.charAfter(cur), {}, EditOrigin::Typed);
        else if (key.action == A::Backspace)
            text.replace(text.charBefore(cur), cur, {}, EditOrigin::Typed);
        else
            text.replace(text.wordBefore(cur), cur, {}, EditOrigin::Typed);
        return true;
    case A::Cut:
        cutSelection(text);
        return true;
    case A::Paste:
        pasteClipboard(text);
        return true;
    case A::Newline:
    case A::Tab:
        // Refusing hands the key back, so Enter and Tab in a one-line field reach the owner.
        if (!text.takes(key.action))
            return false;
        text.replace(sel.min(), sel.max(), key.action == A::Newline ? "\n" : "\t",
                     EditOrigin::Typed);
        return true;
    case A::Type:
        // With no selection min equals max and this is a plain insert. Replacing in one step lets
        // a full field accept a character over a selected one, as the limit is measured without
        // the selected bytes.
        text.replace(sel.min(), sel.max(), utf8Of(key.ch), EditOrigin::Typed);
        return true;
    default:
        return false;
    }
}

} // namespace

bool applyEdit(EditableText& text, const EditKey& key) {
    if (key.action == EditAction::None)
        return false;
    if (move(text, key))
        return true;
    return !text.readOnly() && change(text, key);
}

std::size_t copySelection(const EditableText& text) {
    const Selection sel = text.selection();
    if (sel.empty())
        return 0;
    copyToClipboard(text.textIn(sel.min(), sel.max()));
    return sel.length();
}

std::size_t cutSelection(EditableText& text) {
    // The read-only test comes first so that a refused cut leaves the clipboard alone.
    if (text.readOnly() || copySelection(text) == 0)
        return 0;
    return clearSelection(text);
}

namespace {

std::size_t paste(EditableText& text, std::optional<std::string> (*source)()) {
    if (text.readOnly())
        return 0;
    auto pasted = source();
    if (!pasted)
        return 0;
    std::string bytes = text.pastable(*pasted);
    // Without this return, replace would delete the selection and put nothing in its place.
    if (bytes.empty())
        return 0;
    const Selection sel = text.selection();
    // May be less than was offered: an entry field with room for 2 more bytes takes 2 of 5 pasted
    // ASCII letters.
    return text.replace(sel.min(), sel.max(), bytes, EditOrigin::Pasted);
}

} // namespace

std::size_t pasteClipboard(EditableText& text) {
    return paste(text, textFromClipboard);
}

std::size_t pastePrimary(EditableText& text) {
    return paste(text, textFromPrimary);
}

std::size_t clearSelection(EditableText& text) {
    // A copy taken before replace moves the selection, so the length returned is that of the
    // removed text.
    const Selection sel = text.selection();
    if (text.readOnly() || sel.empty())
        return 0;
    text.replace(sel.min(), sel.max(), {}, EditOrigin::Typed);
    return sel.length();
}

} // namespace pm::controls
