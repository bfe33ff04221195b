/* The pane's text size, from 6 to 72 points, kept across runs in the
   settings file as "font-size <points>". */
#include "console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Ctrl with a key or the wheel ends in ZoomTo, which clamps the new size, keeps it in pcs->zoom,
// sets the font and writes the settings file. ZoomInstall fills that same state from the file, so
// it has to run before the first zoom step. Both paths set lPoints before ApplyFontSize, which
// takes the size from there and not as an argument.
#define FONT_SIZE_KEY "font-size"

/* A font-size line without a size in range makes the file a broken one. */
LONG SettingsReadFontSize(const char* pszPath) {
    std::vector<std::string> vstrValues;
    if (!SettingsReadValues(pszPath, FONT_SIZE_KEY, vstrValues))
        return ZOOM_DEFAULT;
    LONG lFound = ZOOM_DEFAULT;
    for (const std::string& strValue : vstrValues) {
        // At most three digits and nothing else, so atol can neither overflow nor meet a sign. One
        // bad line drops a good one before it too; with several good lines the last wins.
        if (strValue.empty() || strValue.size() > 3 ||
            strValue.find_first_not_of("0123456789") != std::string::npos)
            return ZOOM_DEFAULT;
        LONG l = atol(strValue.c_str());
        if (l < ZOOM_MIN || l > ZOOM_MAX)
            return ZOOM_DEFAULT;
        lFound = l;
    }
    return lFound;
}

BOOL SettingsWriteFontSize(const char* pszPath, LONG lSize) {
    return SettingsWriteValue(pszPath, FONT_SIZE_KEY, std::to_string(lSize));
}

static void ApplyFontSize(PCONSOLE pcs) {
    char achFont[32];
    snprintf(achFont, sizeof achFont, "%ld.System VIO", (long)pcs->zoom.lPoints);
    // A window that does not exist is skipped, so this may run with only some of the three made.
    for (HWND hwnd : {pcs->hwndPane, pcs->hwndEntry, pcs->block.hwnd})
        if (hwnd != NULLHANDLE)
            WinSetPresParam(hwnd, PP_FONTNAMESIZE, (ULONG)strlen(achFont) + 1, achFont);
}

void ZoomInstall(PCONSOLE pcs) {
    ZOOM& z = pcs->zoom;
    z.lPoints = ZOOM_DEFAULT;
    if (SettingsFilePath(z.strSettingsPath))
        z.lPoints = SettingsReadFontSize(z.strSettingsPath.c_str());
    ApplyFontSize(pcs);
}

static void ZoomTo(PCONSOLE pcs, LONG lNew) {
    ZOOM& z = pcs->zoom;
    lNew = lNew < ZOOM_MIN ? ZOOM_MIN : lNew > ZOOM_MAX ? ZOOM_MAX : lNew;
    // At ZOOM_MAX a further step up clamps back to the same size and ends here, without a write to
    // the file.
    if (lNew == z.lPoints)
        return;
    z.lPoints = lNew;
    ApplyFontSize(pcs);
    if (!z.strSettingsPath.empty())
        SettingsWriteFontSize(z.strSettingsPath.c_str(), z.lPoints);
}

void ZoomBy(PCONSOLE pcs, LONG lSteps) {
    if (pcs->hwndPane != NULLHANDLE)
        ZoomTo(pcs, pcs->zoom.lPoints + lSteps);
}

BOOL ZoomKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (pcs->hwndPane == NULLHANDLE || !(fs & KC_CHAR) || !(fs & KC_CTRL) ||
        (fs & (KC_KEYUP | KC_ALT)))
        return FALSE;
    // Shift is not ruled out above, so '+' counts where it needs Shift, and '=' serves the same
    // key without it.
    switch (CHARMSG_CHR(mp2)) {
    case '+':
    case '=':
        ZoomBy(pcs, 1);
        return TRUE;
    case '-':
        ZoomBy(pcs, -1);
        return TRUE;
    case '0':
        ZoomTo(pcs, ZOOM_DEFAULT);
        return TRUE;
    default:
        return FALSE;
    }
}

/* Ctrl with the wheel, over any part of the window: a notch a point. */
BOOL ZoomWheel(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    if (!(SHORT2FROMMP(mp1) & KC_CTRL))
        return FALSE;
    USHORT usCmd = SHORT2FROMMP(mp2);
    if (usCmd == SB_LINEUP || usCmd == SB_LINEDOWN)
        ZoomBy(pcs, usCmd == SB_LINEUP ? 1 : -1);
    // A Ctrl wheel message is taken even when it is no line step, so it does not scroll as well.
    return TRUE;
}
