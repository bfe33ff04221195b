/* Sending typed lines and source commands to the interpreter. */
#include "quorvex.h"

#include <cstdio>
#include <cstring>

#define LINE_LIMIT 300

void SubmitLine(void) {
    char achLine[LINE_LIMIT + 3];

    /* All the field holds, up to the 300 characters it takes, is echoed and
       sent: a line cut short without a word would run as another command. */
    WinQueryWindowText(hwndEntry, LINE_LIMIT + 1, achLine);
    strcat(achLine, "\r\n");
    AppendToPane(hwndOutput, achLine);
    QueueCommand(hpipeCmdWrite, achLine, (ULONG)strlen(achLine));
    WinSetWindowText(hwndEntry, "");
}

/* Escapes every character that Tcl would read as syntax; control bytes (and
   with fBytes every byte beyond ASCII) are written as escapes: \uXXXX for
   text, \xHH for bytes. Returns the length, or 0 if it does not fit. */
static ULONG QuoteTclChars(const char* pszText, BOOL fBytes, char* pchOut, ULONG cbOut) {
    ULONG cb = 0;
    for (const unsigned char* p = (const unsigned char*)pszText; *p; p++) {
        char achChar[8];
        int cbChar;
        if (fBytes && (*p < 0x20 || *p >= 0x7F))
            cbChar = snprintf(achChar, sizeof achChar, "\\x%02X", *p);
        else if (*p < 0x20 || *p == 0x7F)
            cbChar = snprintf(achChar, sizeof achChar, "\\u%04X", *p);
        else if (strchr("\\{}[]$;\" ", *p) != NULL)
            cbChar = snprintf(achChar, sizeof achChar, "\\%c", *p);
        else
            cbChar = snprintf(achChar, sizeof achChar, "%c", *p);
        if (cb + (ULONG)cbChar + 1 > cbOut)
            return 0;
        memcpy(pchOut + cb, achChar, (size_t)cbChar);
        cb += (ULONG)cbChar;
    }
    pchOut[cb] = '\0';
    return cb;
}

/* Makes text one literal Tcl word: every character that Tcl would read as
   syntax is escaped, so that a file name is never taken as commands,
   variables or several words. Returns the length, or 0 if it does not fit. */
ULONG QuoteTclWord(const char* pszText, char* pchOut, ULONG cbOut) {
    if (*pszText == '\0') {
        if (cbOut < 3)
            return 0;
        strcpy(pchOut, "{}");
        return 2;
    }
    return QuoteTclChars(pszText, FALSE, pchOut, cbOut);
}

static BOOL IsAscii(const char* psz) {
    for (const unsigned char* p = (const unsigned char*)psz; *p; p++)
        if (*p >= 0x80)
            return FALSE;
    return TRUE;
}

/* The interpreter reads commands as UTF-8 but opens a file by the bytes its
   own encoding gives the name, so a name beyond ASCII goes as its bytes,
   decoded as the interpreter decodes names from the system. A name that
   encoding cannot give back exactly (not UTF-8 under a UTF-8 locale) is
   refused with a message rather than opening a file of a similar name. */
#define SOURCE_BY_BYTES                                                                            \
    "source [apply {b {set n [encoding convertfrom [encoding system] $b]; "                        \
    "if {[encoding convertto [encoding system] $n] ne $b} {return -code error"                     \
    " \"couldn't read file: its name cannot be given in the system encoding"                       \
    " [encoding system]\"}; set n}} %s]\r\n"

/* The path goes as chosen: here a backslash is an ordinary character of a
   file name, so turning it into a slash would only name another file. */
ULONG BuildSourceCommand(const char* pszPath, char* pchOut, ULONG cbOut) {
    char achWord[CCHMAXPATH * 6 + 1];
    int cb;

    if (strlen(pszPath) >= CCHMAXPATH)
        return 0;
    if (IsAscii(pszPath)) {
        if (QuoteTclWord(pszPath, achWord, sizeof achWord) == 0)
            return 0;
        cb = snprintf(pchOut, cbOut, "source %s\r\n", achWord);
    } else {
        if (QuoteTclChars(pszPath, TRUE, achWord, sizeof achWord) == 0)
            return 0;
        cb = snprintf(pchOut, cbOut, SOURCE_BY_BYTES, achWord);
    }
    return cb > 0 && (ULONG)cb < cbOut ? (ULONG)cb : 0;
}

BOOL SourceFileCommand(HWND hwnd, HFILE hpipe) {
    FILEDLG fdg;
    char achCommand[CCHMAXPATH * 6 + 512];
    ULONG cbCommand;

    memset(&fdg, 0, sizeof fdg);
    fdg.cbSize = sizeof fdg;
    fdg.fl = FDS_OPEN_DIALOG;
    fdg.pszTitle = (PSZ) "Source file";
    fdg.pszOKButton = (PSZ) "~Source";
    strcpy(fdg.szFullFile, "*.tcl");

    if (WinFileDlg(HWND_DESKTOP, hwnd, &fdg) == NULLHANDLE || fdg.lReturn != DID_OK)
        return FALSE;

    cbCommand = BuildSourceCommand(fdg.szFullFile, achCommand, sizeof achCommand);
    if (cbCommand == 0)
        return FALSE;
    QueueCommand(hpipe, achCommand, cbCommand);
    return TRUE;
}
