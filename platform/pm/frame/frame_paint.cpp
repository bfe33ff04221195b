// The frame's own drawing: dialog grey wherever no frame control or child
// covers it, and the border of a frame that no desktop decorates (an
// undecorated dialog, or a frame inside another window).
#include "frame/frame_parts.h"

#include "core/paint_scope.h"
#include "core/window_system.h"

namespace pm::frame {

int ownBorderWidth(HWND frame) {
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if (!(style & (FS_DLGBORDER | FS_BORDER)))
        return 0;
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(frame);
    if (!w)
        return 0;
    bool decorated = w->isTopLevel() && w->hostKind != host::WindowKind::Borderless;
    if (decorated)
        return 0;
    return (style & FS_DLGBORDER) ? 2 : 1;
}

void paintFrame(HWND frame) {
    int border = ownBorderWidth(frame);
    RECTL all{};
    WinQueryWindowRect(frame, &all);
    PaintScope paint(frame);
    if (gfx::Painter* p = paint.painter()) {
        p->fillRect(paint.update(),
                    windowColor(frame, PP_BACKGROUNDCOLOR, gfx::colors::dialogBackground));
        gfx::Rect r{all.xLeft, all.yBottom, all.xRight, all.yTop};
        if (border == 1)
            p->frameRect(r, gfx::colors::border);
        else if (border > 1)
            p->bevel(r, true, border);
    }
}

} // namespace pm::frame
