// The state of one button, kept in its window words.
#pragma once

#include "pmwin.h"

namespace pm::dialogs {

struct ButtonState {
    bool tracking = false;  // the mouse pressed it and has not let go
    bool pressed = false;   // drawn pushed in (BM_SETHILITE)
    bool spaceDown = false; // Space went down on it
    ULONG check = 0;        // 0, 1 or 2 (indeterminate) for check boxes and radio buttons
};

inline ULONG buttonKind(ULONG style) {
    return style & 0x0F;
}
inline bool isCheckKind(ULONG kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}
inline bool isRadioKind(ULONG kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

} // namespace pm::dialogs
