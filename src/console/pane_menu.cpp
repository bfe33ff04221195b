/* The pane's context menu: a right click on the pane, or the Menu key (or
   Shift+F10) in the pane or the entry field, pops up what the pane's keys
   do. The frame's menu bar is not touched. */
#include "console.h"

#define ID_PANE_MENU 0x7C20
#define IDM_PANE_COPY 0x7C21
#define IDM_PANE_SELECTALL 0x7C22
#define IDM_PANE_FIND 0x7C23
#define IDM_PANE_CLEAR 0x7C24
#define IDM_PANE_SAVE 0x7C25
#define IDM_PANE_LARGER 0x7C26
#define IDM_PANE_SMALLER 0x7C27
#define IDM_PANE_SAVECOMMANDS 0x7C28

/* Where the keyboard opens it: near the pane's upper-left corner. */
#define PANE_MENU_INSET 24

BOOL PaneMenuCreate(PCONSOLE pcs) {
    static const struct {
        USHORT id;
        const char* pszText; /* "~" marks the mnemonic, "\t" begins the key shown */
    } aItems[] = {
        {IDM_PANE_COPY, "~Copy\tCtrl+C"},
        {IDM_PANE_SELECTALL, "Select ~All\tCtrl+A"},
        {0, NULL},
        {IDM_PANE_FIND, "~Find...\tCtrl+F"},
        {IDM_PANE_CLEAR, "C~lear\tCtrl+L"},
        {IDM_PANE_SAVE, "~Save...\tCtrl+S"},
        {IDM_PANE_SAVECOMMANDS, "Save C~ommands...\tCtrl+Shift+S"},
        {0, NULL},
        {IDM_PANE_LARGER, "Lar~ger\tCtrl++"},
        {IDM_PANE_SMALLER, "S~maller\tCtrl+-"},
    };
    pcs->hwndPaneMenu = WinCreateWindow(HWND_DESKTOP, WC_MENU, NULL, 0, 0, 0, 0, 0, pcs->hwndPane,
                                        HWND_TOP, ID_PANE_MENU, NULL, NULL);
    if (pcs->hwndPaneMenu == NULLHANDLE)
        return FALSE;
    for (const auto& item : aItems) {
        MENUITEM mi;
        mi.iPosition = MIT_END;
        mi.afStyle = item.pszText ? MIS_TEXT : MIS_SEPARATOR;
        mi.afAttribute = 0;
        mi.id = item.id;
        mi.hwndSubMenu = NULLHANDLE;
        mi.hItem = 0;
        WinSendMsg(pcs->hwndPaneMenu, MM_INSERTITEM, MPFROMP(&mi),
                   MPFROMP(item.pszText ? item.pszText : ""));
    }
    return TRUE;
}

/* The Menu key, or Shift+F10. */
BOOL IsPaneMenuKey(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (!(fs & KC_VIRTUALKEY) || (fs & (KC_KEYUP | KC_CTRL | KC_ALT)))
        return FALSE;
    USHORT vk = CHARMSG_VKEY(mp2);
    return (vk == VK_CONTEXTMENU && !(fs & KC_SHIFT)) || (vk == VK_F10 && (fs & KC_SHIFT));
}

/* At a point of the pane, or for the keyboard at its upper-left corner with
   the first item highlighted. */
void PaneMenuShow(PCONSOLE pcs, BOOL fKeyboard, LONG x, LONG y) {
    if (pcs->hwndPaneMenu == NULLHANDLE)
        return;
    if (fKeyboard) {
        SWP swp;
        WinQueryWindowPos(pcs->hwndPane, &swp);
        x = PANE_MENU_INSET;
        y = swp.cy - PANE_MENU_INSET;
    }
    WinPopupMenu(pcs->hwndPane, pcs->hwndPane, pcs->hwndPaneMenu, x, y, IDM_PANE_COPY,
                 PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 |
                     (fKeyboard ? PU_SELECTITEM : PU_MOUSEBUTTON2DOWN));
}

static void Enable(HWND hwndMenu, USHORT id, BOOL fEnable) {
    WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, FALSE),
               MPFROM2SHORT(MIA_DISABLED, fEnable ? 0 : MIA_DISABLED));
}

/* WM_INITMENU: what can be done now. */
BOOL PaneMenuInit(PCONSOLE pcs, MPARAM mp2) {
    HWND hwndMenu = HWNDFROMMP(mp2);
    if (hwndMenu == NULLHANDLE || hwndMenu != pcs->hwndPaneMenu)
        return FALSE;
    HWND hwndPane = pcs->hwndPane;
    LONG lMin = (LONG)LONGFROMMR(WinSendMsg(hwndPane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL), 0));
    LONG lMax = (LONG)LONGFROMMR(WinSendMsg(hwndPane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL), 0));
    BOOL fText = LONGFROMMR(WinSendMsg(hwndPane, MLM_QUERYTEXTLENGTH, 0, 0)) > 0;
    Enable(hwndMenu, IDM_PANE_COPY, lMax > lMin);
    Enable(hwndMenu, IDM_PANE_SELECTALL, fText);
    Enable(hwndMenu, IDM_PANE_CLEAR, fText);
    Enable(hwndMenu, IDM_PANE_LARGER, pcs->zoom.lPoints < ZOOM_MAX);
    Enable(hwndMenu, IDM_PANE_SMALLER, pcs->zoom.lPoints > ZOOM_MIN);
    return TRUE;
}

/* WM_COMMAND from the menu; FALSE for any other command. */
BOOL PaneMenuCommand(PCONSOLE pcs, USHORT usCmd) {
    HWND hwndPane = pcs->hwndPane;
    switch (usCmd) {
    case IDM_PANE_COPY:
        WinSendMsg(hwndPane, MLM_COPY, 0, 0);
        return TRUE;
    case IDM_PANE_SELECTALL:
        WinSendMsg(hwndPane, MLM_SETSEL, MPFROMLONG(0),
                   MPFROMLONG(LONGFROMMR(WinSendMsg(hwndPane, MLM_QUERYTEXTLENGTH, 0, 0))));
        return TRUE;
    case IDM_PANE_FIND:
        FindBarOpen(pcs);
        return TRUE;
    case IDM_PANE_CLEAR:
        PaneFlowClear(pcs);
        return TRUE;
    case IDM_PANE_SAVE:
        ConsoleSavePane(pcs);
        return TRUE;
    case IDM_PANE_SAVECOMMANDS:
        ConsoleSaveCommands(pcs);
        return TRUE;
    case IDM_PANE_LARGER:
    case IDM_PANE_SMALLER:
        ZoomBy(pcs, usCmd == IDM_PANE_LARGER ? 1 : -1);
        return TRUE;
    default:
        return FALSE;
    }
}
