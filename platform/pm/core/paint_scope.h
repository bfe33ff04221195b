// One WM_PAINT round: painting begins when the scope opens and ends when it
// closes, whatever way the code leaves it.
#pragma once

#include "gfx/gfx.h"
#include "pmwin.h"

namespace pm {

class PaintScope {
public:
    explicit PaintScope(HWND hwnd);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    // Null when there is nothing to paint on.
    gfx::Painter* painter() const;
    // The area to repaint, and the whole window.
    const gfx::Rect& update() const { return update_; }
    gfx::Rect window() const;

private:
    HWND hwnd_;
    HPS hps_;
    gfx::Rect update_;
};

} // namespace pm
