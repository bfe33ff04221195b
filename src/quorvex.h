/* Quorvex/2: the globals and procedures shared by the shell window and the
   interpreter bridge. */
#ifndef QUORVEX_H
#define QUORVEX_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "crt.h"
#include "doscalls.h"
#include "pmwin.h"
#include "quorvex_ids.h"

/* Private messages to the frame window. */
#define WM_SHELLINIT (WM_USER)        /* mp1: the standard frame procedure */
#define WM_INTERPEXITED (WM_USER + 1) /* posted by the exit watcher */

/* Private message to the window that reads the console launcher's link:
   messages from the launcher are waiting (TakeLinkMessages). */
#define WM_LINKMESSAGES (WM_USER + 3)

/* Private message to the output pane: append the output the pump has read
   so far at its end, in one piece, on the pane's own thread. */
#define WM_APPENDOUTPUT (WM_USER + 2)

/* Shell window (src/shell). */
extern HAB hab;
extern HMQ hmq;
extern HWND hwndFrame;
extern LONG cxSizeBorder;
extern LONG cySizeBorder;
extern LONG cyTitleBar;
extern LONG cyMenu;
extern HWND hwndEntry;
extern HWND hwndOutput;
extern PFNWP pfnFrameProc;

extern const char szCaption[];

int HasOption(int argc, char* argv[]);
MRESULT EXPENTRY FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
ULONG ConfirmClose(HWND hwnd);
MRESULT EXPENTRY AboutDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL CreateChildren(HWND hwnd);
void LayoutChildren(USHORT cx, USHORT cy);
void AppendToPane(HWND hwndPane, const char* pszText);

/* Interpreter bridge (src/bridge). */
typedef struct _SESSIONPARMS {
    HEV hevStarted;
    HWND hwndTarget;
    ULONG ulData;
    ULONG ulSpare;
} SESSIONPARMS, *PSESSIONPARMS;

extern HFILE hpipeCmdRead;
extern HFILE hpipeCmdWrite;
extern HFILE hpipeOutRead;
extern HFILE hpipeOutWrite;
extern PID pidInterpreter;
extern LONG tidExitWatcher;
extern LONG tidOutputPump;
extern LONG tidCommandWriter;

void RedirectStandardHandles(void);
BOOL StartInterpreter(HWND hwndFrameWnd, HWND hwndOutputPane, HFILE hpipeRead);
void StopInterpreter(void);
BOOL InterpreterStopRequested(void);
void OutputPumpThread(void* pArg);
void TakePendingOutput(std::string& strOut);
/* How many bytes the pump has handed to the pane's queue since it began:
   the pane's own output, in the order it takes them. */
std::uint64_t OutputPumpedBytes(void);
void ExitWatcherThread(void* pArg);
void SubmitLine(void);
BOOL SourceFileCommand(HWND hwnd, HFILE hpipe);
BOOL StartCommandWriter(HFILE hpipe);
void QueueCommand(HFILE hpipe, const char* pchData, ULONG cbData);
ULONG QuoteTclWord(const char* pszText, char* pchOut, ULONG cbOut);
ULONG BuildSourceCommand(const char* pszPath, char* pchOut, ULONG cbOut);

/* The console launcher's private link: made before the interpreter starts,
   which looks for it once; requests are single lines, and the launcher's
   messages reach hwndTarget as WM_LINKMESSAGES. ERROR_PIPE_NOT_CONNECTED
   from a request: no launcher listens (another interpreter, or one without
   the means to answer). */
BOOL OpenInterpreterLink(void);
BOOL StartLinkReader(HWND hwndTarget);
/* With pcbOutputBefore, for each line a count of the pump's bytes
   (OutputPumpedBytes) that were all written before the line: output the
   line tells of comes after them. */
void TakeLinkMessages(std::vector<std::string>& vstrLines,
                      std::vector<std::uint64_t>* pcbOutputBefore = NULL);
APIRET SendLinkRequest(const std::string& strLine);
APIRET SendInterruptRequest(void);
APIRET SendCompletionRequest(ULONG ulRequest, const std::string& strBefore);
std::string LinkHexEncode(const std::string& str);
BOOL LinkHexDecode(const std::string& strHex, std::string& str);

#endif
