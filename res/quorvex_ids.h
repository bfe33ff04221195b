/* Resource and command ids of Quorvex/2, shared by the resource script and
   the program's C++ code. */
#ifndef QUORVEX_IDS_H
#define QUORVEX_IDS_H

/* Resources: the frame's menu, accelerators and icon; the About dialog. */
#define ID_MAINWND 1
#define IDD_ABOUT 100

/* Commands (WM_COMMAND, low 16 bits of mp1). */
#define IDM_EXIT 6
#define IDM_CUT 10
#define IDM_COPY 11
#define IDM_PASTE 12
#define IDM_DELETE 13
#define IDM_HELP 20
#define IDM_SOURCE 21
#define IDM_ABOUT 22

#endif
