// Calls between the files of the window system's core that the controls,
// frames, menus and dialogs have no use for.
#pragma once

#include "core/window_system.h"

#include <chrono>
#include <memory>

namespace pm {

// paint.cpp: the next WM_PAINT due for the thread, and handing what it
// painted to the display.
bool nextPaintMessage(ThreadState& self, QMSG& q);
void flushPresents(ThreadState& self);

// timers.cpp: a WM_TIMER for the timer of the thread that is most overdue
// (restarting its period when remove); nextDue is brought forward to the
// earliest due time of any of its timers.
bool nextTimerMessage(ThreadState& self, QMSG& q, bool remove,
                      std::chrono::steady_clock::time_point* nextDue);

// accel.cpp: turns a key message into the command of its frame's
// accelerator table; true when it did.
bool translateAccelerators(HAB hab, QMSG& q);

// input.cpp: what the display reports its input to.
std::unique_ptr<host::EventSink> makeEventSink();

// The test hooks (platform/testing): serves the control socket that
// PM_CONTROL_SOCKET names, if it names one; nothing in the installed program.
void startRemoteControl();

// windows.cpp: destroys the windows of a thread whose queue goes away.
void destroyThreadWindows(ThreadState& t);

} // namespace pm
