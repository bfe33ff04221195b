/* The console: command history, multi-line paste, completion, interrupt and
   the pane's flow, text size and saving. It sits on top of the shell window
   through subclassing and leaves what a submitted line puts on the pipe and
   in the pane as it is. All its state is one session record, which the
   frame, the entry field and the pane reach through their QWL_USER word. */
#ifndef CONSOLE_H
#define CONSOLE_H

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "quorvex.h"

#define HISTORY_MAX 1000
/* The longest line the history file keeps; longer ones stay in the
   window's own list. */
#define HISTORY_ENTRY_MAX 16000
/* The entry field's limit: a longer line cannot be recalled whole. */
#define RECALL_MAX 300

/* The submitted lines of this window, oldest first, and where Up and Down
   have got to. */
typedef struct _HISTORY {
    std::deque<std::string> vstrLines;
    std::deque<std::string> vstrUnsaved; /* added since the file was written */
    size_t iWalk;                        /* the entry shown while walking */
    std::string strDraft;                /* the field's text when the walk began */
    std::string strShown;                /* what the walk last put in the field */
    BOOL fWalking;
} HISTORY, *PHISTORY;

void HistoryAdd(PHISTORY phist, const std::string& strLine);
/* Whether the text (lines, each ending in a newline) is a whole command,
   as Tcl's `info complete` says. */
BOOL IsCompleteCommand(std::string_view strScript);
/* The next older (fBack) or newer entry that begins with the draft and
   holds at most cbMax bytes; FALSE when there is none, and the field should
   stay as it is. */
BOOL HistoryWalk(PHISTORY phist, const std::string& strField, BOOL fBack, size_t cbMax,
                 std::string& strOut);

/* The history file. */
typedef enum { HF_MISSING, HF_READ, HF_UNUSABLE } HISTFILE;

BOOL HistoryFilePath(std::string& strPath);
/* Reads what it can; HF_UNUSABLE means the file must never be written. */
HISTFILE HistoryFileLoad(const char* pszPath, std::vector<std::string>& vstrLines);
/* Adds the lines to what the file holds now, keeps the newest HISTORY_MAX,
   and replaces the file whole. */
BOOL HistoryFileSave(const char* pszPath, const std::deque<std::string>& vstrNew);

/* The candidates of one completion. */
#define CANDIDATES_SHOWN 1000
typedef struct _CANDIDATES {
    std::vector<std::string> vstr; /* sorted; the first CANDIDATES_SHOWN only */
    size_t cTotal;                 /* how many there are in all */
    std::string strCommon;         /* the common beginning of all of them */
} CANDIDATES;

/* Tab: the request in flight and what the last completion left to list. */
typedef struct _COMPLETION {
    ULONG ulLastRequest;
    BOOL fAwaiting;     /* the interpreter's answer */
    BOOL fAwaitingFile; /* the window's own file names */
    /* The candidates of the last completion that could not decide, and the
       word as it then stood: what a second Tab lists. */
    BOOL fListable;
    std::string strListWord;
    CANDIDATES candListable;
    std::string strBefore, strAfter; /* the field around the caret at Tab */
} COMPLETION;

/* The list of candidates above the entry field. */
typedef struct _CANDIDATELIST {
    HWND hwnd;
    PFNWP pfnNext;
    BOOL fClicking;
    BOOL fEnterPicked; /* its release must not submit the line */
} CANDIDATELIST;

/* The pane as output flows into it. */
typedef struct _PANEFLOW {
    PFNWP pfnNext;
    HWND hwndMoreBelow; /* says that output arrived below a view scrolled back */
    /* Between an append's MLM_SETSEL and its MLM_INSERT: the user's
       selection, to be given back once the text is in. */
    BOOL fAppending;
    BOOL fKeepSelection;
    LONG lKeptAnchor, lKeptCursor;
} PANEFLOW;

/* The find bar over the pane's foot. */
typedef struct _FINDBAR {
    HWND hwndBar; /* its background */
    HWND hwndLabel, hwndField, hwndCase, hwndStatus;
    PFNWP pfnFieldNext;
    LONG lOrigin;  /* where typing searches from: the match shown */
    BOOL fFilling; /* the field is given a selection's text: no search yet */
} FINDBAR;

/* The pane's text size. */
typedef struct _ZOOM {
    LONG lPoints;
    std::string strSettingsPath;
} ZOOM;

/* What the pane colours. */
typedef enum { TK_ECHO, TK_PROMPT, TK_ERROR, TK_STDERR, TK_COUNT } TEXTKIND;

/* Positions in the pane count every byte it ever took. */
typedef struct _ECHOED {
    uint64_t cbOutputBefore; /* output bytes the pane had taken before it */
    uint64_t cbEchoesBefore; /* and echo bytes */
    uint64_t ullFrom, ullTo;
} ECHOED;

/* Bytes the launcher said it would write, to be found in the pane. */
typedef struct _ANNOUNCED {
    TEXTKIND kind;
    BOOL fMore; /* the rest of the write before it, right behind it */
    std::string strBytes;
    uint64_t ullFrom; /* they cannot begin before it */
    uint64_t ulFailure;
} ANNOUNCED;

typedef struct _OUTPUTMATCH {
    uint64_t cbOutput; /* output bytes the pane has taken */
    uint64_t cbEchoes;
    uint64_t ullEnd; /* every byte the pane has taken */
    std::deque<ECHOED> vEchoes;
    std::deque<ANNOUNCED> vAnnounced;
    size_t cWritten;   /* of them, those known to be written */
    uint64_t ullChain; /* the next cannot begin before it */
    BOOL fLastFound;   /* the last looked for was found, ending at: */
    uint64_t ullLastEnd;
} OUTPUTMATCH, *POUTPUTMATCH;

typedef struct _FOUNDTEXT {
    uint64_t ullFrom, ullTo;
    TEXTKIND kind;
    uint64_t ulFailure;
} FOUNDTEXT;

/* Looks for strBytes in the pane, beginning at or after ullFrom and ending
   by ullTo, the first place or with fBackward the last: 1 with *pullAt
   where, 0 when it is not there, -1 when some of that text is no longer
   there to look at. */
typedef int (*PFNFINDTEXT)(void* pv, const std::string& strBytes, uint64_t ullFrom, uint64_t ullTo,
                           BOOL fBackward, uint64_t* pullAt);

/* The pane took cb bytes of output, or an echo (whose start is given). */
void MatchOutput(POUTPUTMATCH pm, uint64_t cb);
void MatchEcho(POUTPUTMATCH pm, uint64_t cb, uint64_t* pullFrom);
/* The launcher will write strBytes next; all it announced before is
   written. cbOutputBefore: output bytes all written before the
   announcement (the link reader's count); fMore: the rest of the write
   announced before. */
void MatchAnnounce(POUTPUTMATCH pm, TEXTKIND kind, BOOL fMore, const std::string& strBytes,
                   uint64_t cbOutputBefore, uint64_t ulFailure);
/* Everything announced is written. */
void MatchWritten(POUTPUTMATCH pm);
/* Written bytes wait to be looked for. */
BOOL MatchWaiting(const OUTPUTMATCH* pm);
/* With every byte written so far in the pane: looks for each written
   announcement once, in order; what is found exactly goes to vFound. */
void MatchResolve(POUTPUTMATCH pm, PFNFINDTEXT pfnFind, void* pv, std::vector<FOUNDTEXT>& vFound);

/* The colours of each kind of text, and of the pane under it. */
typedef struct _PALETTE {
    ULONG aclrKind[TK_COUNT];
    ULONG clrText, clrBackground;
    ULONG clrNoteText, clrNoteBackground; /* the notes over the pane's foot */
} PALETTE;
extern const PALETTE paletteLight, paletteDark;
/* How far apart two colours are to the eye: 1 (the same) to 21 (black on
   white), as the accessibility guidelines reckon it. */
double ContrastRatio(ULONG clrA, ULONG clrB);

/* What the pane coloured, and what it is told by the launcher. */
typedef struct _COLOUR {
    PFNWP pfnNext;
    OUTPUTMATCH match;
    const PALETTE* ppal;
    BOOL fDarkSet;     /* the pane wears the dark colours */
    ULONG ulSchemeSet; /* what the settings file asks for (CSCH_*) */
    /* An echo is being appended: the pane's inserts until it is done. */
    BOOL fEchoing;
    std::vector<uint64_t> vcbInserts;
    std::deque<FOUNDTEXT> vShown; /* coloured, in order */
    /* The errorInfo of each failed command, numbered from ulFirstFailure. */
    std::deque<std::string> vstrFailures;
    uint64_t ulFirstFailure;
    size_t cbFailures;
    std::string strParts; /* of a message too long for one line */
    TEXTKIND kindLast;    /* of the last bytes announced */
    uint64_t cbPumpedSeen;
    BOOL fTimer;
    /* The commands that ran without an error. */
    std::vector<std::string> vstrRan;
    size_t cbRan;
    BOOL fRanCut;     /* some were too many to keep */
    BOOL fHeard;      /* the launcher tells what it writes */
    HWND hwndDetails; /* the box with an error's errorInfo */
    PFNWP pfnDetailsFrame, pfnDetailsText;
} COLOUR;

/* A command typed, pasted or recalled over several lines. */
typedef struct _CONTINUATION {
    std::string strBlock;   /* lines sent since the last whole command, each with its "\n" */
    BOOL fLauncherTells;    /* the launcher says what it holds */
    std::string strPending; /* what it says it holds: the lines so far, or nothing */
    std::string strDropped; /* says that an unfinished command was dropped */
    HWND hwndStrip;         /* shows the unfinished command over the pane's foot */
} CONTINUATION;

/* The editor of a block of lines, above the entry field. */
typedef struct _BLOCKEDITOR {
    HWND hwnd;
    PFNWP pfnNext;
    BOOL fSwallowEnterUp; /* the Enter that sent the block: its release sends nothing */
} BLOCKEDITOR;

/* One console session: the window it serves and everything it keeps. */
typedef struct _CONSOLE {
    HWND hwndFrame;
    HWND hwndEntry;
    HWND hwndPane;
    PFNWP pfnFrameNext;
    PFNWP pfnEntryNext;
    PFNWP pfnPaneNext;
    HISTORY hist;
    std::string strHistoryPath;
    BOOL fHistoryWritable;
    COMPLETION cmpl;
    CANDIDATELIST list;
    PANEFLOW flow;
    ZOOM zoom;
    FINDBAR find;
    HWND hwndPaneMenu; /* the pane's context menu */
    COLOUR colour;
    CONTINUATION cont;
    BLOCKEDITOR block;
    BOOL fToldCannotInterrupt; /* said once, then the key does nothing */
} CONSOLE, *PCONSOLE;

/* Private messages of the console. */
#define WM_FILECANDIDATES (WM_USER + 0x7C10) /* mp1: request, mp2: PFILERESULT */

/* Makes the session and hooks it into the window; the interpreter's link
   is opened here, before the interpreter starts. */
BOOL ConsoleInstall(HWND hwndFrameWnd, HWND hwndEntryField);
/* The session of a window it hooks (the frame, the entry field, the pane,
   the candidate list); NULL for any other. */
PCONSOLE ConsoleOf(HWND hwnd);

/* Every line the user sends goes through here: echoed and sent exactly as
   entering each in turn would (unless the shell has sent it already, as
   for Enter), and kept in the history. */
void ConsoleSubmitLines(PCONSOLE pcs, const std::vector<std::string>& vstrLines, BOOL fSent);
std::string ConsoleFieldText(HWND hwnd);
/* Submits the lines of the clipboard (CF_TEXT) or of the desktop's primary
   selection (CF_PRIMARYTEXT); FALSE when it holds no line end. */
BOOL ConsolePasteLines(PCONSOLE pcs, ULONG fmt);
/* Pasted text cut at its line ends (CR LF, LF or a lone CR), NUL bytes
   left out: the complete lines, and the text after the last line end. */
void SplitPastedText(std::string_view text, std::vector<std::string>& vstrLines,
                     std::string& strRest);

/* A message from the console launcher's link, and the output bytes all
   written before it. */
void ConsoleLinkMessage(PCONSOLE pcs, const std::string& strLine, uint64_t cbOutputBefore);

/* The unfinished command: what the window shows of it while the
   interpreter waits for its rest, and Ctrl+C, which drops it. */
BOOL ContinuationCreate(PCONSOLE pcs);
void ContinuationPlace(PCONSOLE pcs);
void ContinuationWearColours(PCONSOLE pcs);
/* Shows the note as things now stand, or hides it. */
void ContinuationRefresh(PCONSOLE pcs);
/* Lines sent: kept in the history one entry per whole command. */
void ContinuationLinesSent(PCONSOLE pcs, const std::vector<std::string>& vstrLines);
/* "pending" and "abandoned" from the launcher (FALSE: not one of them). */
BOOL ContinuationMessage(PCONSOLE pcs, const std::string& strWord, const std::string& strText);
BOOL ConsoleIsUnfinished(PCONSOLE pcs);
/* Asks the launcher to drop the unfinished command; FALSE when it cannot. */
BOOL ConsoleAbandon(PCONSOLE pcs);
/* The lines of a block of text, at its line ends (CR LF, LF or CR). */
std::vector<std::string> BlockLines(const std::string& strText);

/* The block editor: Up on a multi-line entry of the history, or Ctrl+E in
   the entry field, opens it; Enter sends all its lines, Shift+Enter
   starts a new line, Escape drops the block, Up on its first line and Down
   on its last walk on through the history. */
BOOL BlockEditorCreate(PCONSOLE pcs);
void BlockEditorOpen(PCONSOLE pcs, const std::string& strText);
void BlockEditorClose(PCONSOLE pcs);
BOOL BlockEditorIsOpen(PCONSOLE pcs);
void BlockEditorPlace(PCONSOLE pcs);
std::string BlockEditorText(PCONSOLE pcs);
/* The release of the Enter that sent a block. */
BOOL BlockEditorSwallowsKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2);
/* Up or Down through the history from the entry field or the editor:
   a multi-line entry goes to the editor, any other to the field. */
void ConsoleHistoryStep(PCONSOLE pcs, const std::string& strShown, BOOL fBack);

/* Ctrl+Break, or Ctrl+C with nothing selected in hwnd, pressed. */
BOOL ConsoleIsInterruptKey(HWND hwnd, MPARAM mp1, MPARAM mp2);
/* Asks the interpreter to interrupt its command; says once if it cannot. */
void ConsoleInterrupt(PCONSOLE pcs);

/* Tab, unmodified, pressed. */
BOOL ConsoleIsCompleteKey(MPARAM mp1, MPARAM mp2);
/* Asks the interpreter to complete the word before the entry field's caret;
   the answer is put in place when it comes. */
void ConsoleComplete(PCONSOLE pcs);
/* An answer line of the launcher's. */
void ConsoleCompletionAnswer(PCONSOLE pcs, const std::string& strLine);
/* FALSE when idTimer is not the completion's. */
BOOL ConsoleCompletionTimer(PCONSOLE pcs, ULONG idTimer);
/* The window's own file names for a request, found. */
void ConsoleCompletionFiles(PCONSOLE pcs, ULONG ulRequest, const std::string& strWord,
                            const CANDIDATES& cand);
/* A candidate picked from the list takes the place of the word. */
void ConsoleCompletionPick(PCONSOLE pcs, const std::string& strCandidate);

/* The list of candidates a second Tab shows above the entry field; its
   notifications come to the entry field. */
BOOL CandidateListCreate(PCONSOLE pcs);
void CandidateListShow(PCONSOLE pcs, const CANDIDATES& cand);
void CandidateListClose(PCONSOLE pcs);
BOOL CandidateListIsOpen(PCONSOLE pcs);
/* FALSE when the notification is not the list's. */
BOOL CandidateListControl(PCONSOLE pcs, MPARAM mp1);
/* The release of the Enter that picked a candidate, which submits nothing. */
BOOL CandidateListSwallowsKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2);

/* File names the window completes itself, relative to the interpreter's
   current directory. The word before the caret and what it names; FALSE
   when it is no file name (a command, a variable, an escape left to Tcl). */
BOOL FileCompletionWord(const std::string& strBefore, std::string& strWord, std::string& strName);
/* The names beginning with strName, as literal Tcl words, sorted. Only
   names the interpreter reads back as the same file are offered. */
CANDIDATES FileCandidates(PID pid, const std::string& strName);
/* One literal Tcl word, as a typed line carries a chosen file's name. */
std::string QuoteFileWord(const std::string& strName);
/* What a look-up found, posted to the entry field as WM_FILECANDIDATES. */
typedef struct _FILERESULT {
    std::string strWord;
    CANDIDATES cand;
} FILERESULT, *PFILERESULT;
/* Looks them up on a thread, which posts what it found to hwndNotify. */
BOOL FileCompletionStart(HWND hwndNotify, ULONG ulRequest, const std::string& strBefore);

/* The pane's flow: a view scrolled back and a selection survive output,
   keys of typing go to the entry field. */
BOOL PaneFlowInstall(PCONSOLE pcs);
/* Page Up and Down, Ctrl+Home and Ctrl+End of the entry field move the
   pane's view (TRUE: the key is used); typing brings its end back. */
BOOL PaneFlowEntryKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2);
/* Ctrl+L: the pane emptied; the interpreter and its output are untouched. */
void PaneFlowClear(PCONSOLE pcs);
/* The notes over the pane placed anew, above the find bar while it is open. */
void PaneFlowPlaceNotes(PCONSOLE pcs);

/* The find bar: Ctrl+F opens it, F3 and Shift+F3 find the next and the
   previous match, from the entry field, the pane or the bar. */
BOOL FindBarCreate(PCONSOLE pcs);
void FindBarOpen(PCONSOLE pcs);
void FindBarClose(PCONSOLE pcs);
BOOL FindBarIsOpen(PCONSOLE pcs);
/* How much of the pane's foot it covers: 0 while it is closed. */
LONG FindBarHeight(PCONSOLE pcs);
void FindBarPlace(PCONSOLE pcs);
void FindNext(PCONSOLE pcs, BOOL fBack);
/* TRUE: the key is one of the bar's, and used. */
BOOL FindKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2);
/* FALSE when the notification is not the bar's. */
BOOL FindBarControl(PCONSOLE pcs, MPARAM mp1);

/* The pane's context menu: Copy, Select All, Find, Clear, Save, Larger and
   Smaller; a right click or the Menu key opens it. */
BOOL PaneMenuCreate(PCONSOLE pcs);
BOOL IsPaneMenuKey(MPARAM mp1, MPARAM mp2);
/* At (x, y) of the pane, or where the keyboard opens it. */
void PaneMenuShow(PCONSOLE pcs, BOOL fKeyboard, LONG x, LONG y);
/* WM_INITMENU and WM_COMMAND of the pane; FALSE when not the menu's. */
BOOL PaneMenuInit(PCONSOLE pcs, MPARAM mp2);
BOOL PaneMenuCommand(PCONSOLE pcs, USHORT usCmd);

/* Ctrl+S: the pane's text saved whole to a file the user picks. */
void ConsoleSavePane(PCONSOLE pcs);
BOOL IsSaveKey(MPARAM mp1, MPARAM mp2);

/* The settings file ($XDG_CONFIG_HOME/quorvex/settings), one "name value"
   a line. Its path; FALSE when the desktop's folders are not known. */
BOOL SettingsFilePath(std::string& strPath);
/* The value of every line "name value" of the name, in the file's order;
   FALSE, with none, for a file that is missing or broken (not a regular
   file, larger than any settings file, or with a NUL byte). */
BOOL SettingsReadValues(const char* pszPath, const char* pszName,
                        std::vector<std::string>& vstrValues);
/* Makes the name's one line "name value", after the file's other lines,
   which stay as they were; a broken file is written anew. */
BOOL SettingsWriteValue(const char* pszPath, const char* pszName, const std::string& strValue);

/* The pane's text size in points, kept in the settings file: Ctrl+plus,
   Ctrl+minus and Ctrl+0 change it. */
#define ZOOM_DEFAULT 10
#define ZOOM_MIN 6
#define ZOOM_MAX 72
/* The size the file keeps; ZOOM_DEFAULT for a file that is missing or
   broken in any way. */
LONG SettingsReadFontSize(const char* pszPath);
BOOL SettingsWriteFontSize(const char* pszPath, LONG lPoints);
/* The colours the settings file asks for: "color-scheme dark" or
   "color-scheme light"; CSCH_UNKNOWN (follow the desktop) for anything
   else, or a file that is missing or broken. */
ULONG SettingsReadColorScheme(const char* pszPath);
/* Gives the pane the kept size. */
void ZoomInstall(PCONSOLE pcs);
/* A zoom key, pressed in the entry field or the pane (TRUE: used). */
BOOL ZoomKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2);
/* WM_VSCROLL of the wheel with Ctrl held (TRUE: used for the size). */
BOOL ZoomWheel(PCONSOLE pcs, MPARAM mp1, MPARAM mp2);
/* Larger or smaller by points, within 6 and 72. */
void ZoomBy(PCONSOLE pcs, LONG lSteps);

/* Colour in the pane: echoes, prompts, errors and stderr, drawn over the
   text; the launcher's messages about what it writes. */
BOOL ColourInstall(PCONSOLE pcs);
void ColourLinkMessage(PCONSOLE pcs, const std::string& strLine, uint64_t cbOutputBefore);
/* Around the append of a line's echo. */
void ColourEchoBegin(PCONSOLE pcs);
void ColourEchoEnd(PCONSOLE pcs);
/* The box with a failed command's errorInfo. */
void ErrorDetailsShow(PCONSOLE pcs, const std::string& strInfo);
void ErrorDetailsClose(PCONSOLE pcs);

/* Ctrl+Shift+S: the commands that ran without an error, saved as a script
   that source replays. */
BOOL IsSaveCommandsKey(MPARAM mp1, MPARAM mp2);
void ConsoleSaveCommands(PCONSOLE pcs);
std::string CommandScript(const std::vector<std::string>& vstrRan);

#endif
