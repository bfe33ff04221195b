/* Ctrl+Break, and Ctrl+C where nothing is selected, interrupt the command
   the interpreter is running: the launcher cancels it the way Tcl's own
   `interp cancel` does, so every procedure, variable and channel of the
   session stays. */
#include "console.h"

static BOOL HasSelection(HWND hwnd) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    if (pcs != NULL && (hwnd == pcs->hwndPane || hwnd == pcs->block.hwnd))
        return LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL), 0)) !=
               LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL), 0));
    MRESULT mr = WinSendMsg(hwnd, EM_QUERYSEL, 0, 0);
    return SHORT1FROMMR(mr) != SHORT2FROMMR(mr);
}

BOOL ConsoleIsInterruptKey(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (fs & KC_KEYUP)
        return FALSE;
    if ((fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == VK_BREAK)
        return TRUE;
    /* With a selection Ctrl+C copies, as everywhere. */
    return (fs & KC_CHAR) && (fs & KC_CTRL) && !(fs & (KC_ALT | KC_SHIFT)) &&
           (CHARMSG_CHR(mp2) | 0x20) == 'c' && !HasSelection(hwnd);
}

void ConsoleInterrupt(PCONSOLE pcs) {
    /* While the interpreter waits for the rest of a command, there is none
       running: the lines so far are dropped instead. */
    if (ConsoleIsUnfinished(pcs) && ConsoleAbandon(pcs))
        return;
    if (SendInterruptRequest() == NO_ERROR || pcs->fToldCannotInterrupt)
        return;
    /* Said once: the key then does nothing, and nothing is lost. */
    pcs->fToldCannotInterrupt = TRUE;
    WinMessageBox(HWND_DESKTOP, pcs->hwndFrame,
                  "The running command cannot be interrupted: this interpreter does not "
                  "listen for interrupts. That needs the console launcher tclsh.exe and "
                  "Tcl's Thread package; \"package require Thread\" in tclsh tells "
                  "whether it is installed.",
                  "Quorvex/2", 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
}
