// Keys that reach the frame and belong to its menu bar.
#include "frame/frame_parts.h"

#include "menu/lone_alt.h"

namespace pm::frame {

bool frameKey(HWND frame, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    bool loneAlt = menu::LoneAlt::forThread().feed(fs, vk);
    HWND bar = WinWindowFromID(frame, FID_MENU);
    if (!bar)
        return false;
    if (loneAlt) {
        WinSendMsg(bar, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, FALSE), nullptr);
        return true;
    }
    if (fs & KC_KEYUP)
        return false;
    USHORT mods = fs & (KC_SHIFT | KC_CTRL | KC_ALT);
    if ((fs & KC_VIRTUALKEY) && vk == VK_F10 && mods == 0) {
        WinSendMsg(bar, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, FALSE), nullptr);
        return true;
    }
    // Alt with a letter: the bar opens the pull-down it is the mnemonic of.
    if ((fs & KC_CHAR) && (fs & KC_ALT) && !(fs & KC_CTRL))
        return WinSendMsg(bar, WM_CHAR, mp1, mp2) != nullptr;
    return false;
}

} // namespace pm::frame
