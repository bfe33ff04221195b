// WinCreateStdWindow: a frame with the frame controls its flags ask for.
#include "frame/std_window.h"

#include "frame/frame.h"

#include <algorithm>
#include <atomic>

namespace pm::frame {

// On 800x600 the frame is 640x480 and room is 80, so 4 steps: offsets 40, 64, 88, 112, then 40
// again.
Placement cascadePlacement(int n, int screenWidth, int screenHeight) {
    int cx = std::min(screenWidth, std::max(640, screenWidth * 6 / 10));
    int cy = std::min(screenHeight, std::max(480, screenHeight * 6 / 10));
    int room = std::min(screenWidth - cx, screenHeight - cy) - kCascadeStart;
    // Negative room means not even the first offset fits; zero steps then puts the frame at offset
    // 0 and avoids a modulo by zero.
    int steps = room >= 0 ? room / kCascadeStep + 1 : 0;
    int offset = steps > 0 ? kCascadeStart + (n % steps) * kCascadeStep : 0;
    return Placement{offset, screenHeight - offset - cy, cx, cy};
}

Placement nextShellPlacement(int screenWidth, int screenHeight) {
    static std::atomic<int> next{0};
    return cascadePlacement(next.fetch_add(1), screenWidth, screenHeight);
}

} // namespace pm::frame

using namespace pm::frame;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient) {
    // Cleared first, so every failure below leaves the caller with NULLHANDLE.
    if (phwndClient)
        *phwndClient = NULLHANDLE;
    ULONG flags = pflCreateFlags ? *pflCreateFlags : 0;
    FRAMECDATA data{sizeof(FRAMECDATA), flags, static_cast<USHORT>(hmod),
                    static_cast<USHORT>(idResources)};
    // Made hidden and shown once complete, so it never shows half built.
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0,
                                 NULLHANDLE, HWND_TOP, idResources, &data, nullptr);
    // A missing menu, accelerator table or icon also ends here, because the frame loads them
    // during WM_CREATE.
    if (frame == NULLHANDLE)
        return NULLHANDLE;
    if (flags & FCF_SHELLPOSITION) {
        Placement p = nextShellPlacement(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                                         WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
        WinSetWindowPos(frame, NULLHANDLE, p.x, p.y, p.cx, p.cy, SWP_MOVE | SWP_SIZE);
    }
    // Without a client class the frame is returned alone and *phwndClient stays NULLHANDLE.
    if (pszClientClass) {
        HWND client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle, 0, 0, 0, 0,
                                      frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (client == NULLHANDLE) {
            // Destroying the frame also frees its accelerator table, through WM_DESTROY.
            WinDestroyWindow(frame);
            return NULLHANDLE;
        }
        // The client was made with no size, and the frame's own size was set before it existed, so
        // it has to be placed explicitly.
        layoutFrameControls(frame);
        if (phwndClient)
            *phwndClient = client;
    }
    // The zeros are not used, as neither SWP_MOVE nor SWP_SIZE is given.
    if (flStyle & WS_VISIBLE)
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    return frame;
}
