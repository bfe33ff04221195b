// Recognises Alt pressed and released with no other key in between, which
// toggles menu mode. Keys arrive in order on the thread that owns the focus,
// so one detector per thread sees the whole sequence, whichever window (frame
// or menu bar) the keys reach.
#pragma once

#include "pmwin.h"

namespace pm::menu {

class LoneAlt {
public:
    // Feeds one WM_CHAR; true when it is the release that ends a lone Alt.
    bool feed(USHORT fs, USHORT vk);
    void reset() { armed_ = false; }

    static LoneAlt& forThread();

private:
    bool armed_ = false;
};

} // namespace pm::menu
