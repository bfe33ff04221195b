// The pieces of the display demo: a frame with a menu bar, a client that
// paints colour boxes and holds a multi-line control and an entry field.
// Each piece logs what it receives (see demo_log.h).
#pragma once

#include "pmwin.h"

namespace demo {

inline HAB appHab = NULLHANDLE; // the demo thread's anchor block

// Commands of the demo's menu.
inline constexpr USHORT kCmdFile = 100;
inline constexpr USHORT kCmdHello = 101;
inline constexpr USHORT kCmdExit = 102;
inline constexpr USHORT kCmdAbout = 200;

inline constexpr const char* kClientClass = "DemoClient";
inline constexpr const char* kClipboardText = "clipboard from the demo: ünïcode ✓";

// Gives the frame its menu bar and logs what the frame receives.
void dressFrame(HWND frame);

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Keeps the client busy repainting a strip as fast as messages can be posted
// to it, from a thread of its own, until the process ends.
void startFlood(HWND client);

// Logs the entry field's keys; Enter reports its line and clears it, F2
// puts a fixed text on the clipboard and F3 reports the clipboard's text.
void watchEntryField(HWND entry);

} // namespace demo
