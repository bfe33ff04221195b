// What a WM_CHAR asks of a text control. Both controls decode keys here and
// then pick the actions they use; a key whose action a control does not use
// goes to the owner.
#pragma once

#include "pmwin.h"

namespace pm::controls {

enum class EditAction {
    None, // a key release, a bare modifier, or a key no text control uses
    CharLeft,
    CharRight,
    WordLeft,
    WordRight,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd,
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    Backspace,
    Delete,
    DeleteWordLeft,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Newline,
    Tab,
    Type, // a typed character, in EditKey::ch
};

struct EditKey {
    EditAction action = EditAction::None;
    bool extend = false; // Shift held: the selection grows
    char32_t ch = 0;
};

EditKey decodeEditKey(MPARAM mp1, MPARAM mp2);

} // namespace pm::controls
