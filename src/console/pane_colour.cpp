/* Colour in the pane, drawn over its text and never put into it: the echo
   of a line sent, the prompt, the message of a command that failed and text
   on stderr. The window makes the echo, so it colours it as it appends it;
   the rest only the launcher can tell apart, and tells over its link just
   before writing it (announced_output.cpp finds it). A click on an error
   message, or Enter with the caret in it, shows the command's errorInfo. */
#include "console.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define TID_COLOUR_QUIET 0x7C04
/* A click on an error shows it once no second click makes it a double one,
   which selects a word. */
#define TID_ERROR_CLICK 0x7C05
/* Output that has not moved for this long is all in the pane. */
#define QUIET_MS 20
/* The errorInfo kept for the errors the pane can still show. */
#define FAILURES_KEPT 4096
#define FAILURES_BYTES_MAX (16 * 1024 * 1024)
#define PARTS_MAX (64 * 1024 * 1024)
/* The commands a script of them can hold. */
#define RAN_BYTES_MAX (64 * 1024 * 1024)

const PALETTE paletteLight = {
    {
        0x1A4FA0, /* echo: a blue that reads on white */
        0x6E6E6E, /* prompt: quieter */
        0xB3001B, /* error */
        0xB3001B, /* stderr */
    },
    0x000000,
    0xFFFFFF,
    0x000000,
    0xE4EEFA, /* a pale blue */
};

const PALETTE paletteDark = {
    {
        0x8AB4F8,
        0x9E9E9E,
        0xFF7B72,
        0xFF7B72,
    },
    0xDCDCDC,
    0x1E1F22,
    0xDCDCDC,
    0x2A3A52,
};

static double Luminance(ULONG clr) {
    double dSum = 0;
    const double adWeight[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; i++) {
        double d = ((clr >> (16 - 8 * i)) & 0xFF) / 255.0;
        d = d <= 0.03928 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
        dSum += adWeight[i] * d;
    }
    return dSum;
}

double ContrastRatio(ULONG clrA, ULONG clrB) {
    double dA = Luminance(clrA), dB = Luminance(clrB);
    return (std::max(dA, dB) + 0.05) / (std::min(dA, dB) + 0.05);
}

#define COLOR_SCHEME_KEY "color-scheme"

/* The last value of the name counts. */
ULONG SettingsReadColorScheme(const char* pszPath) {
    std::vector<std::string> vstrValues;
    ULONG ulScheme = CSCH_UNKNOWN;
    if (SettingsReadValues(pszPath, COLOR_SCHEME_KEY, vstrValues))
        for (const std::string& strValue : vstrValues)
            ulScheme = strValue == "dark"    ? CSCH_DARK
                       : strValue == "light" ? CSCH_LIGHT
                                             : CSCH_UNKNOWN;
    return ulScheme;
}

/* The pane's own procedure beneath the colours. */
static LONG PaneQuery(PCONSOLE pcs, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
    return (LONG)LONGFROMMR(pcs->colour.pfnNext(pcs->hwndPane, msg, mp1, mp2));
}

/* The bytes the pane no longer holds, at its front. */
static uint64_t PaneGone(PCONSOLE pcs) {
    uint64_t cbHeld = (uint64_t)PaneQuery(pcs, MLM_QUERYTEXTLENGTH);
    uint64_t ullEnd = pcs->colour.match.ullEnd;
    return ullEnd > cbHeld ? ullEnd - cbHeld : 0;
}

static int FindInPane(void* pv, const std::string& strBytes, uint64_t ullFrom, uint64_t ullTo,
                      BOOL fBackward, uint64_t* pullAt) {
    PCONSOLE pcs = (PCONSOLE)pv;
    uint64_t cbGone = PaneGone(pcs);
    if (ullFrom < cbGone || strBytes.empty() || strBytes.size() > 0x7FFF)
        return -1;
    if (ullTo < ullFrom + strBytes.size())
        return 0;
    MLE_SEARCHDATA sd = {};
    sd.cb = sizeof sd;
    sd.pchFind = (PCHAR)strBytes.data();
    sd.cchFind = (SHORT)strBytes.size();
    ULONG fl = MLFSEARCH_CASESENSITIVE;
    if (fBackward) {
        /* The last that begins before the first place it would not fit. */
        fl |= MLFSEARCH_BACKWARD;
        sd.iptStart = (IPT)(ullTo - strBytes.size() + 1 - cbGone);
        sd.iptStop = (IPT)(ullFrom - cbGone);
    } else {
        sd.iptStart = (IPT)(ullFrom - cbGone);
        sd.iptStop = (IPT)(ullTo - cbGone);
    }
    if (!SHORT1FROMMR(pcs->colour.pfnNext(pcs->hwndPane, MLM_SEARCH, MPFROMLONG(fl), MPFROMP(&sd))))
        return 0;
    *pullAt = (uint64_t)sd.iptStart + cbGone;
    return 1;
}

static void StyleText(PCONSOLE pcs, const FOUNDTEXT& f, uint64_t cbGone) {
    if (f.ullFrom < cbGone)
        return;
    MLESTYLE st = {};
    st.iptStart = (IPT)(f.ullFrom - cbGone);
    st.cch = (LONG)(f.ullTo - f.ullFrom);
    st.fl = MLSTY_COLOR | (f.kind == TK_ERROR ? MLSTY_UNDERLINE : 0);
    st.clrFore = pcs->colour.ppal->aclrKind[f.kind];
    pcs->colour.pfnNext(pcs->hwndPane, MLM_SETSTYLE, MPFROMP(&st), 0);
}

/* What the pane has dropped needs no colour kept. */
static void ForgetGone(PCONSOLE pcs, uint64_t cbGone) {
    COLOUR& c = pcs->colour;
    while (!c.vShown.empty() && c.vShown.front().ullTo <= cbGone)
        c.vShown.pop_front();
}

/* Kept in the order of the text: what is found late may lie before an
   echo made since. */
static void Show(PCONSOLE pcs, const FOUNDTEXT& f) {
    std::deque<FOUNDTEXT>& v = pcs->colour.vShown;
    uint64_t cbGone = PaneGone(pcs);
    ForgetGone(pcs, cbGone);
    StyleText(pcs, f, cbGone);
    auto it = std::upper_bound(v.begin(), v.end(), f.ullFrom,
                               [](uint64_t u, const FOUNDTEXT& g) { return u < g.ullFrom; });
    v.insert(it, f);
}

/* Looks again on the next tick, while written bytes wait to be found. */
static void LookSoon(PCONSOLE pcs) {
    COLOUR& c = pcs->colour;
    if (c.fTimer || !MatchWaiting(&c.match))
        return;
    c.cbPumpedSeen = OutputPumpedBytes();
    c.fTimer = WinStartTimer(hab, pcs->hwndPane, TID_COLOUR_QUIET, QUIET_MS) != 0;
}

/* Once the output has gone quiet (nothing waits in the pipe or for the
   pane, and the pump's count has not moved for a tick), every byte that was
   written is in the pane, and everything the launcher said of it has come:
   all that waits is looked for at once. */
static void LookIfQuiet(PCONSOLE pcs) {
    COLOUR& c = pcs->colour;
    /* What the pump has read goes in first, and what the launcher has
       told. */
    WinSendMsg(pcs->hwndPane, WM_APPENDOUTPUT, 0, 0);
    WinSendMsg(pcs->hwndFrame, WM_LINKMESSAGES, 0, 0);
    uint64_t cbPumped = OutputPumpedBytes();
    ULONG ulState = PIPE_DATA;
    BOOL fQuiet = cbPumped == c.cbPumpedSeen && cbPumped == c.match.cbOutput &&
                  DosPeekPipe(hpipeOutRead, SEM_IMMEDIATE_RETURN, &ulState) == NO_ERROR &&
                  ulState != PIPE_DATA;
    c.cbPumpedSeen = cbPumped;
    if (fQuiet) {
        std::vector<FOUNDTEXT> vFound;
        MatchResolve(&c.match, FindInPane, pcs, vFound);
        for (const FOUNDTEXT& f : vFound)
            Show(pcs, f);
    }
    if (!MatchWaiting(&c.match)) {
        WinStopTimer(hab, pcs->hwndPane, TID_COLOUR_QUIET);
        c.fTimer = FALSE;
    }
}

static void KeepFailure(PCONSOLE pcs, std::string strInfo) {
    COLOUR& c = pcs->colour;
    c.cbFailures += strInfo.size();
    c.vstrFailures.push_back(std::move(strInfo));
    while (c.vstrFailures.size() > FAILURES_KEPT ||
           (c.cbFailures > FAILURES_BYTES_MAX && c.vstrFailures.size() > 1)) {
        c.cbFailures -= c.vstrFailures.front().size();
        c.vstrFailures.pop_front();
        c.ulFirstFailure++;
    }
}

static uint64_t LastFailure(const COLOUR& c) {
    return c.ulFirstFailure + c.vstrFailures.size() - 1;
}

/* The text of a message: what came in parts before it, and its own. */
static BOOL TakeText(COLOUR& c, const std::string& strHex, std::string& strText) {
    std::string strAll = c.strParts + strHex;
    c.strParts.clear();
    return LinkHexDecode(strAll, strText);
}

void ColourLinkMessage(PCONSOLE pcs, const std::string& strLine, uint64_t cbOutputBefore) {
    COLOUR& c = pcs->colour;
    if (pcs->hwndPane == NULLHANDLE || c.pfnNext == NULL)
        return;
    size_t iBlank = strLine.find(' ');
    std::string strWord = strLine.substr(0, iBlank);
    std::string strRest = iBlank == std::string::npos ? "" : strLine.substr(iBlank + 1);
    std::string strText;
    c.fHeard = TRUE;
    if (strWord == "out") {
        size_t iKind = strRest.find(' ');
        std::string strKind = strRest.substr(0, iKind);
        if (iKind == std::string::npos || !LinkHexDecode(strRest.substr(iKind + 1), strText))
            return;
        BOOL fMore = strKind == "more";
        TEXTKIND kind = fMore                 ? c.kindLast
                        : strKind == "error"  ? TK_ERROR
                        : strKind == "stderr" ? TK_STDERR
                        : strKind == "prompt" ? TK_PROMPT
                                              : TK_COUNT;
        if (kind == TK_COUNT)
            return;
        c.kindLast = kind;
        MatchAnnounce(&c.match, kind, fMore, strText, cbOutputBefore,
                      kind == TK_ERROR && !c.vstrFailures.empty() ? LastFailure(c) : (uint64_t)-1);
        LookSoon(pcs);
    } else if (strWord == "wrote") {
        MatchWritten(&c.match);
        LookSoon(pcs);
    } else if (strWord == "part") {
        if (c.strParts.size() + strRest.size() <= PARTS_MAX)
            c.strParts += strRest;
    } else if (strWord == "failed") {
        if (TakeText(c, strRest, strText))
            KeepFailure(pcs, std::move(strText));
        else
            KeepFailure(pcs, "");
    } else if (strWord == "ran") {
        if (!TakeText(c, strRest, strText))
            return;
        if (c.cbRan + strText.size() > RAN_BYTES_MAX) {
            c.fRanCut = TRUE;
            return;
        }
        c.cbRan += strText.size() + 1;
        c.vstrRan.push_back(std::move(strText));
    } else {
        c.strParts.clear();
    }
}

void ColourEchoBegin(PCONSOLE pcs) {
    pcs->colour.fEchoing = pcs->hwndPane != NULLHANDLE && pcs->colour.pfnNext != NULL;
    pcs->colour.vcbInserts.clear();
}

/* The echo is the last text put in; what went in before it was output the
   pump had read. */
void ColourEchoEnd(PCONSOLE pcs) {
    COLOUR& c = pcs->colour;
    if (!c.fEchoing)
        return;
    c.fEchoing = FALSE;
    if (c.vcbInserts.empty())
        return;
    for (size_t i = 0; i + 1 < c.vcbInserts.size(); i++)
        MatchOutput(&c.match, c.vcbInserts[i]);
    FOUNDTEXT f;
    f.kind = TK_ECHO;
    f.ulFailure = (uint64_t)-1;
    MatchEcho(&c.match, c.vcbInserts.back(), &f.ullFrom);
    f.ullTo = f.ullFrom + c.vcbInserts.back();
    c.vcbInserts.clear();
    if (f.ullTo > f.ullFrom)
        Show(pcs, f);
}

/* The error message the position lies in, if any. */
static const FOUNDTEXT* ErrorAt(PCONSOLE pcs, LONG lPos) {
    COLOUR& c = pcs->colour;
    uint64_t ull = (uint64_t)lPos + PaneGone(pcs);
    auto it = std::upper_bound(c.vShown.begin(), c.vShown.end(), ull,
                               [](uint64_t u, const FOUNDTEXT& f) { return u < f.ullTo; });
    if (it == c.vShown.end() || it->ullFrom > ull || it->kind != TK_ERROR)
        return NULL;
    return &*it;
}

/* With nothing selected and the caret in an error message: its errorInfo. */
static BOOL ShowErrorAtCaret(PCONSOLE pcs) {
    COLOUR& c = pcs->colour;
    LONG lAnchor = PaneQuery(pcs, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL));
    LONG lCursor = PaneQuery(pcs, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL));
    const FOUNDTEXT* pf = lAnchor == lCursor ? ErrorAt(pcs, lCursor) : NULL;
    if (pf == NULL || pf->ulFailure < c.ulFirstFailure ||
        pf->ulFailure - c.ulFirstFailure >= c.vstrFailures.size())
        return FALSE;
    ErrorDetailsShow(pcs, c.vstrFailures[(size_t)(pf->ulFailure - c.ulFirstFailure)]);
    return TRUE;
}

/* In the dark the pane, the entry field and the block editor wear the dark
   colours whole; in the light they keep their own, as they were made. The
   note over the pane's foot has colours of its own in both. */
static void WearScheme(PCONSOLE pcs, BOOL fDark) {
    COLOUR& c = pcs->colour;
    if (c.fDarkSet == fDark)
        return;
    c.fDarkSet = fDark;
    c.ppal = fDark ? &paletteDark : &paletteLight;
    for (HWND hwnd : {pcs->hwndPane, pcs->hwndEntry, pcs->block.hwnd}) {
        if (hwnd == NULLHANDLE)
            continue;
        if (fDark) {
            ULONG clrBack = c.ppal->clrBackground, clrText = c.ppal->clrText;
            WinSetPresParam(hwnd, PP_BACKGROUNDCOLOR, sizeof clrBack, &clrBack);
            WinSetPresParam(hwnd, PP_FOREGROUNDCOLOR, sizeof clrText, &clrText);
        } else {
            WinRemovePresParam(hwnd, PP_BACKGROUNDCOLOR);
            WinRemovePresParam(hwnd, PP_FOREGROUNDCOLOR);
        }
    }
    ContinuationWearColours(pcs);
    uint64_t cbGone = PaneGone(pcs);
    ForgetGone(pcs, cbGone);
    for (const FOUNDTEXT& f : c.vShown)
        StyleText(pcs, f, cbGone);
}

/* The settings file's choice, else the desktop's. */
static void FollowScheme(PCONSOLE pcs) {
    COLOUR& c = pcs->colour;
    ULONG ulScheme = c.ulSchemeSet != CSCH_UNKNOWN ? c.ulSchemeSet : WinQueryColorScheme();
    WearScheme(pcs, ulScheme == CSCH_DARK);
}

static MRESULT EXPENTRY PaneColourProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    COLOUR& c = pcs->colour;
    switch (msg) {
    case MLM_INSERT: {
        MRESULT mr = c.pfnNext(hwnd, msg, mp1, mp2);
        const char* psz = (const char*)PVOIDFROMMP(mp1);
        uint64_t cb = psz != NULL ? strlen(psz) : 0;
        if (c.fEchoing)
            c.vcbInserts.push_back(cb);
        else {
            MatchOutput(&c.match, cb);
        }
        return mr;
    }
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == TID_COLOUR_QUIET) {
            LookIfQuiet(pcs);
            return 0;
        }
        if (SHORT1FROMMP(mp1) == TID_ERROR_CLICK) {
            WinStopTimer(hab, hwnd, TID_ERROR_CLICK);
            ShowErrorAtCaret(pcs);
            return 0;
        }
        break;
    case WM_SYSCOLORCHANGE:
        FollowScheme(pcs);
        break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        WinStopTimer(hab, hwnd, TID_ERROR_CLICK);
        break;
    case WM_BUTTON1UP: {
        MRESULT mr = c.pfnNext(hwnd, msg, mp1, mp2);
        LONG lAnchor = PaneQuery(pcs, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL));
        LONG lCursor = PaneQuery(pcs, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL));
        if (lAnchor == lCursor && ErrorAt(pcs, lCursor) != NULL)
            WinStartTimer(hab, hwnd, TID_ERROR_CLICK,
                          (ULONG)WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME));
        return mr;
    }
    case WM_CHAR: {
        USHORT fs = CHARMSG_FS(mp1);
        USHORT vk = CHARMSG_VKEY(mp2);
        /* Pressed, not released: the release belongs to the frame, which
           sends the line when the pane has the focus. */
        if ((fs & KC_VIRTUALKEY) && !(fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT)) &&
            (vk == VK_ENTER || vk == VK_NEWLINE) && ShowErrorAtCaret(pcs))
            return MRFROMSHORT(TRUE);
        break;
    }
    default:
        break;
    }
    return c.pfnNext(hwnd, msg, mp1, mp2);
}

BOOL ColourInstall(PCONSOLE pcs) {
    COLOUR& c = pcs->colour;
    c.ppal = &paletteLight;
    c.kindLast = TK_STDERR;
    if (pcs->hwndPane == NULLHANDLE)
        return FALSE;
    c.pfnNext = WinSubclassWindow(pcs->hwndPane, PaneColourProc);
    std::string strPath;
    c.ulSchemeSet =
        SettingsFilePath(strPath) ? SettingsReadColorScheme(strPath.c_str()) : CSCH_UNKNOWN;
    if (c.ulSchemeSet == CSCH_UNKNOWN)
        WinWatchColorScheme(pcs->hwndPane);
    FollowScheme(pcs);
    return c.pfnNext != NULL;
}
