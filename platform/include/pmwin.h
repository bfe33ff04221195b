// The window system: windows, messages, queues, frames, controls, menus,
// dialogs, message boxes and the clipboard.
#pragma once

#include "os2def.h"

// ---------------------------------------------------------------------------
// Window procedures and messages

typedef MRESULT(EXPENTRY* PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

typedef struct _QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
} QMSG, *PQMSG;

// Predefined window handles.
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)
#define HWND_THREADCAPTURE ((HWND)5)

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ADJUSTWINDOWPOS 0x0008
#define WM_SETWINDOWPARAMS 0x000A
#define WM_QUERYWINDOWPARAMS 0x000B
#define WM_HITTEST 0x000C
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F
#define WM_SETSELECTION 0x0010
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_SYSCOLORCHANGE 0x002B
#define WM_PRESPARAMCHANGED 0x002F
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_QUERYDLGCODE 0x003A
#define WM_INITDLG 0x003B
#define WM_MATCHMNEMONIC 0x003D
#define WM_FOCUSCHANGE 0x0045
#define WM_TRANSLATEACCEL 0x0047
#define WM_WINDOWPOSCHANGED 0x0055
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_CHAR 0x007A
#define WM_USER 0x1000

// WM_CHAR key flags (low 16 bits of mp1). mp1 also carries the repeat count
// (bits 16-23) and the scan code (bits 24-31); mp2 carries the character
// (low 16 bits, a UTF-16 code unit) and the virtual key (high 16 bits).
#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800
#define KC_TOGGLE 0x1000
#define KC_INVALIDCHAR 0x2000

// Virtual keys.
#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
#define VK_ENTER 0x1E
#define VK_SYSRQ 0x1F
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_MENU VK_F10
// Beyond the classic keyboard: the key that opens a context menu.
#define VK_CONTEXTMENU 0x60

// A character typed (KC_CHAR without KC_VIRTUALKEY) carries its full Unicode
// code point in mp2; with KC_VIRTUALKEY the character is the low 16 bits.
inline ULONG CHARMSG_CODEPOINT(MPARAM mp1, MPARAM mp2) {
    // With mp1 flags KC_CHAR and mp2 0x1F600 the result is the whole 0x1F600. With KC_VIRTUALKEY
    // set and mp2 0x001E000D it is 0x000D, and the high half, VK_ENTER, is left out.
    return (SHORT1FROMMP(mp1) & KC_VIRTUALKEY) ? SHORT1FROMMP(mp2) : LONGFROMMP(mp2);
}

// Packed WM_CHAR parameters.
#define CHARMSG_FS(mp1) SHORT1FROMMP(mp1)
// An mp1 of 0x1E020001 reads as flags KC_CHAR, repeat count 2 and scan code 0x1E.
#define CHARMSG_REPEAT(mp1) CHAR3FROMMP(mp1)
#define CHARMSG_SCANCODE(mp1) CHAR4FROMMP(mp1)
// Cuts off a character beyond 16 bits: 0x1F600 gives 0xF600. CHARMSG_CODEPOINT returns such a
// character whole.
#define CHARMSG_CHR(mp2) SHORT1FROMMP(mp2)
// Holds a key only when KC_VIRTUALKEY is set. Without it the high half belongs to the code point:
// for 0x1F600 this gives 1, which would pass for VK_BUTTON1.
#define CHARMSG_VKEY(mp2) SHORT2FROMMP(mp2)

// Mouse messages: mp1 = MPFROM2SHORT(x, y) in window coordinates,
// mp2 = MPFROM2SHORT(hit-test result, KC_* shift flags).

// Scroll bar commands (WM_VSCROLL / WM_HSCROLL, high word of mp2). The mouse
// wheel arrives as WM_VSCROLL SB_LINEUP / SB_LINEDOWN on the window under the
// pointer (and WM_HSCROLL with Shift held), three lines a notch, with the
// KC_SHIFT, KC_CTRL and KC_ALT flags held in the high word of mp1. With Ctrl
// held a notch is one message: one step of a zoom, as desktops use it.
#define SB_LINEUP 1
#define SB_LINEDOWN 2
// The horizontal names repeat the vertical numbers, so the message itself, WM_VSCROLL or
// WM_HSCROLL, has to tell the direction.
#define SB_LINELEFT 1
#define SB_LINERIGHT 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_PAGELEFT 3
#define SB_PAGERIGHT 4
// A drag reports SB_SLIDERTRACK on the way and SB_SLIDERPOSITION where it ends; a view too slow to
// follow can wait for the second.
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

// WM_COMMAND sources (low word of mp2).
#define CMDSRC_OTHER 0
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_FILEDLG 5

// System commands (WM_SYSCOMMAND).
#define SC_SIZE 0x8000
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004
#define SC_NEXT 0x8005
#define SC_APPMENU 0x8006
#define SC_SYSMENU 0x8007
#define SC_RESTORE 0x8008

// ---------------------------------------------------------------------------
// Window styles

#define WS_VISIBLE 0x80000000UL
// The WS_ styles keep to the upper 16 bits. The lower 16 are left to each class for styles of its
// own (ES_, BS_, SS_, MLS_, FS_), so both go into one flStyle, and the same low bit means
// different things in different classes.
#define WS_DISABLED 0x40000000UL
#define WS_CLIPCHILDREN 0x20000000UL
#define WS_CLIPSIBLINGS 0x10000000UL
#define WS_PARENTCLIP 0x08000000UL
#define WS_SAVEBITS 0x04000000UL
#define WS_SYNCPAINT 0x02000000UL
#define WS_MINIMIZED 0x01000000UL
#define WS_MAXIMIZED 0x00800000UL
#define WS_ANIMATE 0x00400000UL
#define WS_GROUP 0x00010000UL
#define WS_TABSTOP 0x00020000UL
#define WS_MULTISELECT 0x00040000UL

// Class styles (WinRegisterClass).
#define CS_MOVENOTIFY 0x00000001UL
#define CS_SIZEREDRAW 0x00000004UL
#define CS_HITTEST 0x00000008UL
#define CS_PUBLIC 0x00000010UL
#define CS_FRAME 0x00000020UL
// This style and the four after it have the same bits as the WS_ styles of the same names, so
// either set must not be renumbered alone.
#define CS_CLIPCHILDREN 0x20000000UL
#define CS_CLIPSIBLINGS 0x10000000UL
#define CS_PARENTCLIP 0x08000000UL
#define CS_SAVEBITS 0x04000000UL
#define CS_SYNCPAINT 0x02000000UL

// Predefined (public) window classes. A class is named by a string or, for
// these, by a small number in the class-name pointer.
#define WC_FRAME ((PCSZ)(std::uintptr_t)0xFFFF0001UL)
// These are numbers in the shape of a pointer and must never be read as text: code that takes a
// class name has to compare it with them before it looks at the characters.
#define WC_COMBOBOX ((PCSZ)(std::uintptr_t)0xFFFF0002UL)
#define WC_BUTTON ((PCSZ)(std::uintptr_t)0xFFFF0003UL)
#define WC_MENU ((PCSZ)(std::uintptr_t)0xFFFF0004UL)
#define WC_STATIC ((PCSZ)(std::uintptr_t)0xFFFF0005UL)
#define WC_ENTRYFIELD ((PCSZ)(std::uintptr_t)0xFFFF0006UL)
#define WC_LISTBOX ((PCSZ)(std::uintptr_t)0xFFFF0007UL)
#define WC_SCROLLBAR ((PCSZ)(std::uintptr_t)0xFFFF0008UL)
#define WC_TITLEBAR ((PCSZ)(std::uintptr_t)0xFFFF0009UL)
#define WC_MLE ((PCSZ)(std::uintptr_t)0xFFFF000AUL)

// ---------------------------------------------------------------------------
// Window positions

typedef struct _SWP {
    // Says which other fields count: SWP_SIZE for cx and cy, SWP_MOVE for x and y, SWP_ZORDER for
    // hwndInsertBehind.
    ULONG fl;
    // Height stands before width and y before x, the reverse of WinSetWindowPos's arguments. Fill
    // the structure by field name, since swapped values would compile without complaint.
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
} SWP, *PSWP;

#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000

// WinQueryWindow relations.
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
// Owner and parent are separate relations: a child is placed and clipped within its parent, while
// a control sends its notifications (WM_CONTROL, WM_COMMAND) to its owner.
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

// Window words: non-negative indexes address the class's window words.
#define QWL_USER 0
// Negative indexes name data that windows have whatever their class, so they cannot meet the
// class's own words, which start at 0. The third letter gives the width and so the function pair
// to use: S for UShort, L for ULong, P for Ptr.
#define QWS_ID (-1)
#define QWL_STYLE (-2)
// Goes with WinQueryWindowPtr and WinSetWindowPtr: a ULONG would cut a procedure's address in half
// on a 64-bit host.
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)

// System values.
#define SV_SWAPBUTTON 0
// These are indexes for WinQuerySysValue, not the values themselves. The numbering has gaps (6,
// then 9, then 20), so do not loop over the range.
#define SV_DBLCLKTIME 1
#define SV_CXDBLCLK 2
#define SV_CYDBLCLK 3
#define SV_CXSIZEBORDER 4
#define SV_CYSIZEBORDER 5
#define SV_ALARM 6
#define SV_CURSORRATE 9
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXVSCROLL 22
#define SV_CYHSCROLL 23
#define SV_CXBORDER 26
#define SV_CYBORDER 27
#define SV_CXDLGFRAME 28
#define SV_CYDLGFRAME 29
#define SV_CYTITLEBAR 30
#define SV_CXMINMAXBUTTON 33
#define SV_CYMINMAXBUTTON 34
#define SV_CYMENU 35
#define SV_CXFULLSCREEN 36
#define SV_CYFULLSCREEN 37
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_CXPOINTER 40
#define SV_CYPOINTER 41

// ---------------------------------------------------------------------------
// Presentation parameters

typedef struct _PARAM {
    // One parameter of varying length: ab is declared with one byte but stands for cb of them. The
    // header takes 8 bytes, so a four-byte colour makes an entry of 8 + 4 = 12 bytes.
    ULONG id;
    ULONG cb;
    BYTE ab[1];
} PARAM, *PPARAM;

typedef struct _PRESPARAMS {
    // The length of all entries together in bytes, not their number.
    ULONG cb;
    // Only aparam[0] can be reached by index. Entries differ in length, so step from each to the
    // next by its cb.
    PARAM aparam[1];
} PRESPARAMS, *PPRESPARAMS;

#define PP_FOREGROUNDCOLOR 1L
#define PP_BACKGROUNDCOLOR 3L
#define PP_HILITEFOREGROUNDCOLOR 5L
#define PP_HILITEBACKGROUNDCOLOR 7L
#define PP_DISABLEDFOREGROUNDCOLOR 9L
#define PP_BORDERCOLOR 13L
#define PP_FONTNAMESIZE 15L

// ---------------------------------------------------------------------------
// Frames

#define FCF_TITLEBAR 0x00000001UL
#define FCF_SYSMENU 0x00000002UL
#define FCF_MENU 0x00000004UL
#define FCF_SIZEBORDER 0x00000008UL
#define FCF_MINBUTTON 0x00000010UL
#define FCF_MAXBUTTON 0x00000020UL
// FCF_MINBUTTON and FCF_MAXBUTTON together: 0x10 + 0x20. Testing it with & alone is also true when
// just one of them is set.
#define FCF_MINMAX 0x00000030UL
#define FCF_VERTSCROLL 0x00000040UL
#define FCF_HORZSCROLL 0x00000080UL
#define FCF_DLGBORDER 0x00000100UL
#define FCF_BORDER 0x00000200UL
#define FCF_SHELLPOSITION 0x00000400UL
#define FCF_TASKLIST 0x00000800UL
#define FCF_NOBYTEALIGN 0x00001000UL
#define FCF_NOMOVEWITHOWNER 0x00002000UL
#define FCF_ICON 0x00004000UL
#define FCF_ACCELTABLE 0x00008000UL
#define FCF_SYSMODAL 0x00010000UL
// Made of 0x003F (title bar, system menu, menu, size border, both buttons), 0x0C00 (shell
// position, task list) and 0xC000 (icon, accelerator table). The menu, icon and accelerator bits
// ask for resources, so clear those for which the program has none.
#define FCF_STANDARD 0x0000CC3FUL

// Frame styles.
#define FS_ICON 0x00000001UL
// Not interchangeable with the FCF_ flags although the names match: the icon is 0x1 here but
// 0x4000 there, and 0x1 there is the title bar. FS_ values go into the window style, FCF_ values
// into the creation flags.
#define FS_ACCELTABLE 0x00000002UL
#define FS_SHELLPOSITION 0x00000004UL
#define FS_TASKLIST 0x00000008UL
#define FS_NOBYTEALIGN 0x00000010UL
#define FS_NOMOVEWITHOWNER 0x00000020UL
#define FS_SYSMODAL 0x00000040UL
#define FS_DLGBORDER 0x00000080UL
#define FS_BORDER 0x00000100UL
#define FS_SCREENALIGN 0x00000200UL
#define FS_MOUSEALIGN 0x00000400UL
#define FS_SIZEBORDER 0x00000800UL
#define FS_AUTOICON 0x00001000UL

// Frame control ids.
#define FID_SYSMENU 0x8002
// Ids of the frame's child windows, a number space apart from the SC_ commands, which use the same
// values: 0x8003 is also SC_MAXIMIZE.
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
// WinWindowFromID with this id leads from a frame to its client window.
#define FID_CLIENT 0x8008

// Control data for a WC_FRAME window, passed as pCtlData. The compiler puts two bytes of padding
// after cb to align flCreateFlags, which makes 12 bytes in all; set cb with sizeof.
typedef struct _FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;
    USHORT hmodResources;
    USHORT idResources;
} FRAMECDATA, *PFRAMECDATA;

// ---------------------------------------------------------------------------
// Entry field

#define ES_LEFT 0x00000000UL
// ES_LEFT is zero, so left alignment means that neither this bit nor ES_RIGHT is set; it cannot be
// tested for with &.
#define ES_CENTER 0x00000001UL
#define ES_RIGHT 0x00000002UL
#define ES_AUTOSCROLL 0x00000004UL
#define ES_MARGIN 0x00000008UL
#define ES_AUTOTAB 0x00000010UL
#define ES_READONLY 0x00000020UL
#define ES_COMMAND 0x00000040UL
#define ES_UNREADABLE 0x00000080UL
#define ES_AUTOSIZE 0x00000200UL

// Each kind of control has a message range of its own: BM_ from 0x0120, EM_ from 0x0140, LM_ from
// 0x0160, MM_ from 0x0180 and MLM_ from 0x01B0. Keep new messages inside their range, so that one
// sent to the wrong control is not taken for another.
#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EM_SETINSERTMODE 0x014C

// Entry field notifications (high word of WM_CONTROL's mp1).
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_MEMERROR 0x0010
#define EN_OVERFLOW 0x0020

// ---------------------------------------------------------------------------
// List box

#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SETTOPINDEX 0x0162
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_QUERYTOPINDEX 0x016D
#define LM_DELETEALL 0x016E
// The height a list box needs to show mp1 items whole, frame included.
#define LM_QUERYFITHEIGHT 0x0170

// Item indexes with a meaning of their own.
#define LIT_END (-1)
// The same -1 as LIT_END and LIT_FIRST; the message it goes with decides the meaning. Read through
// SHORT1FROMMR it is 65535, so cast to SHORT before comparing.
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_ERROR (-3)

// List box notifications (high word of WM_CONTROL's mp1): a click or a
// key selected an item; Enter or a double-click chose it.
#define LN_SELECT 0x0001
#define LN_ENTER 0x0005

// ---------------------------------------------------------------------------
// Multi-line edit control

typedef LONG IPT;
typedef PLONG PIPT;

#define MLS_WORDWRAP 0x00000001UL
#define MLS_BORDER 0x00000002UL
#define MLS_VSCROLL 0x00000004UL
#define MLS_HSCROLL 0x00000008UL
#define MLS_READONLY 0x00000010UL
#define MLS_IGNORETAB 0x00000020UL
#define MLS_DISABLEUNDO 0x00000040UL

#define MLM_SETTEXTLIMIT 0x01B0
#define MLM_QUERYTEXTLIMIT 0x01B1
#define MLM_SETWRAP 0x01B4
#define MLM_QUERYWRAP 0x01B5
#define MLM_SETREADONLY 0x01B8
#define MLM_QUERYREADONLY 0x01B9
#define MLM_QUERYCHANGED 0x01BA
#define MLM_SETCHANGED 0x01BB
#define MLM_QUERYLINECOUNT 0x01BC
#define MLM_CHARFROMLINE 0x01BD
#define MLM_LINEFROMCHAR 0x01BE
#define MLM_QUERYLINELENGTH 0x01BF
#define MLM_QUERYTEXTLENGTH 0x01C0
#define MLM_DELETE 0x01C6
#define MLM_INSERT 0x01C9
#define MLM_SETSEL 0x01CA
#define MLM_QUERYSEL 0x01CB
#define MLM_QUERYSELTEXT 0x01CC
#define MLM_QUERYFIRSTCHAR 0x01D6
#define MLM_SETFIRSTCHAR 0x01D7
#define MLM_CUT 0x01D8
#define MLM_COPY 0x01D9
#define MLM_PASTE 0x01DA
#define MLM_CLEAR 0x01DB
#define MLM_SEARCH 0x01DE

// MLM_SEARCH: mp1 = MLFSEARCH_* flags, mp2 = PMLE_SEARCHDATA. TRUE when found;
// iptStart then holds where the match begins and cchFound its length.
typedef struct _MLE_SEARCHDATA {
    USHORT cb; // sizeof(MLE_SEARCHDATA)
    PCHAR pchFind;
    PCHAR pchReplace; // not used: the control replaces nothing
    SHORT cchFind;
    SHORT cchReplace;
    IPT iptStart; // the first place a match may begin; -1: the cursor
    IPT iptStop;  // where a match must end by; -1: the end of the text
    USHORT cchFound;
} MLE_SEARCHDATA, *PMLE_SEARCHDATA;

#define MLFSEARCH_CASESENSITIVE 0x00000001UL
#define MLFSEARCH_SELECTMATCH 0x00000002UL
#define MLFSEARCH_CHANGEALL 0x00000004UL
// Beyond the classic control: the last match that begins before iptStart
// and at or after iptStop (-1: the start of the text).
#define MLFSEARCH_BACKWARD 0x00010000UL

// Beyond the classic control: styles drawn over runs of the text, and every
// match of a pattern marked where the text is shown. Neither changes the
// text: it is copied, saved and queried byte for byte as before.
//
// MLM_SETSTYLE: mp1 = PMLESTYLE. The run [iptStart, iptStart + cch) takes
// the style in place of what it had (fl 0: no style). The runs move with
// the text and go with it. TRUE when set.
// MLM_QUERYSTYLE: mp1 = IPT, mp2 = PMLESTYLE, filled with the style there
// and the stretch of text that has it. TRUE when the byte there is styled.
// MLM_SETHIGHLIGHT: mp1 = MLFSEARCH_CASESENSITIVE or 0, mp2 = PMLE_SEARCHDATA
// with the pattern (pchFind, cchFind), or 0 to mark nothing.
#define MLM_SETSTYLE 0x01F0
#define MLM_QUERYSTYLE 0x01F1
#define MLM_SETHIGHLIGHT 0x01F2

typedef struct _MLESTYLE {
    IPT iptStart;
    LONG cch;
    ULONG fl;      // MLSTY_*
    ULONG clrFore; // 0x00RRGGBB, with MLSTY_COLOR
    ULONG clrBack; // 0x00RRGGBB, with MLSTY_BACKCOLOR
} MLESTYLE, *PMLESTYLE;

#define MLSTY_COLOR 0x0001UL
#define MLSTY_BACKCOLOR 0x0002UL
#define MLSTY_BOLD 0x0004UL
#define MLSTY_UNDERLINE 0x0008UL

// MLM_QUERYSEL selectors.
#define MLFQS_MINMAXSEL 0
#define MLFQS_MINSEL 1
#define MLFQS_MAXSEL 2
// Anchor and cursor keep the direction of a selection, minimum and maximum do not: selecting
// backwards from 9 to 4 gives anchor 9 and cursor 4, but minimum 4 and maximum 9.
#define MLFQS_ANCHORSEL 3
#define MLFQS_CURSORSEL 4

// MLE notifications.
#define MLN_OVERFLOW 0x0001
// The codes do not agree with the entry field's: a change is 7 here and 4 there, and 1 is an
// overflow here but EN_SETFOCUS there. A WM_CONTROL handler must find out which control sent the
// message before it reads the code.
#define MLN_CHANGE 0x0007
#define MLN_SETFOCUS 0x0008
#define MLN_KILLFOCUS 0x0009

// ---------------------------------------------------------------------------
// Static and button controls

#define SS_TEXT 0x0001L
// The kinds up to SS_SYSICON are numbers, not bits: SS_TEXT | SS_GROUPBOX is 3, which is SS_ICON.
// Choose one, and compare it after masking off the flags.
#define SS_GROUPBOX 0x0002L
#define SS_ICON 0x0003L
#define SS_BITMAP 0x0004L
#define SS_FGNDRECT 0x0005L
#define SS_HALFTONERECT 0x0006L
#define SS_BKGNDRECT 0x0007L
#define SS_FGNDFRAME 0x0008L
#define SS_HALFTONEFRAME 0x0009L
#define SS_BKGNDFRAME 0x000AL
#define SS_SYSICON 0x000BL
#define SS_AUTOSIZE 0x0040L

// Text drawing flags, also used as static text styles.
#define DT_LEFT 0x00000000UL
// Not usable as a static's style: its bit lies among the SS_ kinds, so SS_TEXT | DT_QUERYEXTENT is
// 3, SS_ICON. In the same way DT_TEXTATTRS has the bit of SS_AUTOSIZE.
#define DT_QUERYEXTENT 0x00000002UL
#define DT_UNDERSCORE 0x00000010UL
#define DT_STRIKEOUT 0x00000020UL
#define DT_TEXTATTRS 0x00000040UL
#define DT_EXTERNALLEADING 0x00000080UL
#define DT_CENTER 0x00000100UL
#define DT_RIGHT 0x00000200UL
// Zero like DT_LEFT: it holds when neither DT_VCENTER nor DT_BOTTOM is given.
#define DT_TOP 0x00000000UL
#define DT_VCENTER 0x00000400UL
#define DT_BOTTOM 0x00000800UL
#define DT_HALFTONE 0x00001000UL
#define DT_MNEMONIC 0x00002000UL
#define DT_WORDBREAK 0x00004000UL
#define DT_ERASERECT 0x00008000UL

#define BS_PUSHBUTTON 0L
// The kinds 0 to 7 are a number in the low three bits, and the flags begin at BS_HELP. Compare
// (style & 7) with a kind: a plain & with BS_RADIOBUTTON, 3, would also match a check box, 1.
#define BS_CHECKBOX 1L
// The AUTO kinds change their own check mark when clicked; with the plain ones the owner has to do
// it by BM_SETCHECK.
#define BS_AUTOCHECKBOX 2L
#define BS_RADIOBUTTON 3L
#define BS_AUTORADIOBUTTON 4L
#define BS_3STATE 5L
#define BS_AUTO3STATE 6L
#define BS_USERBUTTON 7L
// Changes what a push button sends when pressed: WM_HELP with this flag, WM_SYSCOMMAND with the
// next, otherwise WM_COMMAND.
#define BS_HELP 0x0100L
#define BS_SYSCOMMAND 0x0200L
#define BS_DEFAULT 0x0400L
#define BS_NOPOINTERFOCUS 0x0800L
#define BS_NOBORDER 0x1000L
#define BS_NOCURSORSELECT 0x2000L
#define BS_AUTOSIZE 0x4000L

#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

// Comes in the high word of WM_CONTROL's mp1, from check boxes and radio buttons; a push button
// sends WM_COMMAND instead.
#define BN_CLICKED 1
#define BN_DBLCLICKED 2

// WM_QUERYDLGCODE answers.
#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
// Added to the bit for the kind of control: a default push button answers 0x0020 | 0x0010 =
// 0x0030, so test the answer with &.
#define DLGC_DEFAULT 0x0010
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100
#define DLGC_TABONCLICK 0x0200
#define DLGC_MLE 0x0400

// ---------------------------------------------------------------------------
// Menus

#define MIT_END (-1)
#define MIT_NONE (-1)
// Four of these names are the same -1, so whether it means the end, nothing or a failure depends
// on the message. Real positions count from 0 and never meet it.
#define MIT_MEMERROR (-1)
#define MIT_ERROR (-1)
#define MIT_FIRST (-2)
#define MIT_LAST (-3)
#define MID_NONE MIT_NONE
#define MID_ERROR (-1)

// Menu window styles.
#define MS_ACTIONBAR 0x00000010UL

#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIS_MULTMENU 0x0020
#define MIS_SYSCOMMAND 0x0040
#define MIS_HELP 0x0080
#define MIS_STATIC 0x0100
#define MIS_BUTTONSEPARATOR 0x0200
#define MIS_BREAK 0x0400
#define MIS_BREAKSEPARATOR 0x0800

// MIA_ flags belong in afAttribute and MIS_ flags in afStyle. Some bits are the same (0x0020 is
// MIS_MULTMENU there), so a flag in the wrong field quietly means something else.
#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000

typedef struct _MENUITEM {
    // Signed, so that MIT_END can stand here to append the item.
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    // Has 32 bits, so it can carry a handle or a number but not an address on a 64-bit host.
    ULONG hItem;
} MENUITEM, *PMENUITEM;

#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEM 0x0182
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
// Takes the item out but leaves its submenu window alive for further use, whereas MM_DELETEITEM
// destroys the submenu too.
#define MM_REMOVEITEM 0x0188
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMTEXT 0x018E
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEMATTR 0x0191
// mp2 holds the mask of attributes to change in its low word and their new values in the high
// word: 0x40004000 disables an item, 0x00004000 enables it, and its check mark stays as it was.
#define MM_SETITEMATTR 0x0192
#define MM_ISITEMVALID 0x0193
#define MM_QUERYITEMRECT 0x0194

// ---------------------------------------------------------------------------
// Accelerators

#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
// Up to AF_ALT the flags have the values of their KC_ counterparts, but not from here on: 0x0040
// is KC_KEYUP in a key message, and KC_LONEKEY is 0x0100. Key flags therefore cannot be compared
// with fs as a whole.
#define AF_LONEKEY 0x0040
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

// fs decides how key is read: as a character, a virtual key or a scan code. cmd is the command the
// key press then stands for.
typedef struct _ACCEL {
    USHORT fs;
    USHORT key;
    USHORT cmd;
} ACCEL, *PACCEL;

// Of varying length, with cAccel entries after a header of 4 bytes. An ACCEL takes 6 bytes, so a
// table of three needs 4 + 3 * 6 = 22, more than sizeof(ACCELTABLE).
typedef struct _ACCELTABLE {
    USHORT cAccel;
    USHORT codepage;
    ACCEL aaccel[1];
} ACCELTABLE, *PACCELTABLE;

// ---------------------------------------------------------------------------
// Resource types

#define RT_POINTER 1
#define RT_BITMAP 2
#define RT_MENU 3
#define RT_DIALOG 4
#define RT_ACCELTABLE 8

// ---------------------------------------------------------------------------
// Dialogs and message boxes

#define DID_OK 1
#define DID_CANCEL 2
// A positive 65535, not -1: compare a dialog's ULONG result with this name.
#define DID_ERROR 0xFFFF

#define MB_OK 0x0000
// A style takes one value from each group: buttons in bits 0-3, icon in bits 4-7, default button
// in bits 8-11, plus flags above. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0114.
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
// Icons are numbers within their four bits: the asterisk, 0x30, contains the bits of both question
// mark and exclamation mark, so mask with 0x00F0 and compare.
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_QUERY MB_ICONQUESTION
#define MB_WARNING MB_ICONEXCLAMATION
#define MB_INFORMATION MB_ICONASTERISK
#define MB_CRITICAL MB_ICONHAND
#define MB_ERROR MB_ICONHAND
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
// What WinMessageBox returns, numbered apart from the MB_ button sets: 4 is MBID_RETRY here but
// MB_YESNO there.
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

// ---------------------------------------------------------------------------
// Standard file dialog

#define CCHMAXPATH 260

#define FDS_CENTER 0x00000001UL
#define FDS_CUSTOM 0x00000002UL
#define FDS_FILTERUNION 0x00000004UL
#define FDS_HELPBUTTON 0x00000008UL
#define FDS_APPLYBUTTON 0x00000010UL
#define FDS_PRELOAD_VOLINFO 0x00000020UL
#define FDS_MODELESS 0x00000040UL
#define FDS_INCLUDE_EAS 0x00000080UL
#define FDS_OPEN_DIALOG 0x00000100UL
#define FDS_SAVEAS_DIALOG 0x00000200UL
#define FDS_MULTIPLESEL 0x00000400UL
#define FDS_ENABLEFILELB 0x00000800UL

// Return codes in lSRC.
#define FDS_SUCCESSFUL 0
#define FDS_ERR_PATH_TOO_LONG 10

typedef struct _FILEDLG {
    // Set to sizeof(FILEDLG) before the call, with the fields not used set to zero.
    ULONG cbSize;
    ULONG fl;
    ULONG ulUser;
    // The button that ended the dialog, DID_OK or DID_CANCEL; lSRC tells why when it failed.
    LONG lReturn;
    LONG lSRC;
    PSZ pszTitle;
    PSZ pszOKButton;
    PFNWP pfnDlgProc;
    PSZ pszIType;
    PAPSZ papszITypeList;
    PSZ pszIDrive;
    PAPSZ papszIDriveList;
    HMODULE hMod;
    // Goes both ways: the name or pattern to start with, then the chosen path. The terminating NUL
    // counts, so a path has at most 259 bytes.
    CHAR szFullFile[CCHMAXPATH];
    // Used with FDS_MULTIPLESEL, when one path in szFullFile is not enough; ulFQFCount is the
    // number of names.
    PAPSZ* papszFQFilename;
    ULONG ulFQFCount;
    USHORT usDlgId;
    SHORT x;
    SHORT y;
    SHORT sEAType;
} FILEDLG, *PFILEDLG;

// ---------------------------------------------------------------------------
// Clipboard

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DSPTEXT 3
// Our own: the desktop's primary selection as text, the text selected last
// in any program, which a middle click pastes (X11's PRIMARY). The text
// controls set it as the user selects.
#define CF_PRIMARYTEXT 0x8001

#define CFI_OWNERFREE 0x0001
#define CFI_OWNERDISPLAY 0x0002
#define CFI_POINTER 0x0400
#define CFI_HANDLE 0x0200

// ---------------------------------------------------------------------------
// Error codes (WinGetLastError)

#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HMQ 0x1002
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003
#define PMERR_WINDOW_LOCK_UNDERFLOW 0x1004
#define PMERR_NOT_IN_A_PM_SESSION 0x1005
#define PMERR_INVALID_FLAG 0x1019
#define PMERR_NO_MSG_QUEUE 0x1025
#define PMERR_INVALID_INTEGER_ATOM 0x1016
#define PMERR_RESOURCE_NOT_FOUND 0x100A
#define PMERR_WINDOW_NOT_THREAD 0x1024
#define PMERR_NO_DISPLAY 0x1040

// ---------------------------------------------------------------------------
// Functions

// Anchor blocks and queues.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
// Needs the anchor block from WinInitialize, and a thread needs its queue before it creates
// windows. Take them down in reverse: windows, queue, then WinTerminate.
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
ULONG WinGetLastError(HAB hab);

// Messages.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Returns before the message is handled, so an address in mp1 or mp2 must still be good later. A
// local variable of the sender will do only with WinSendMsg, which waits for the answer.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// Waits for a message and returns FALSE for WM_QUIT, which ends the usual loop. Zero for both
// filter bounds lets all messages through.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
#define PM_REMOVE 0x0001
#define PM_NOREMOVE 0x0000
// Returns at once, with FALSE when nothing is queued. Without PM_REMOVE the message stays and the
// next call finds it again.
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
BOOL WinWaitMsg(HAB hab, ULONG msgFirst, ULONG msgLast);
BOOL WinInSendMsg(HAB hab);

// Classes and windows.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);
// x and y place the lower-left corner, as y runs upwards; to keep the top edge still while the
// height changes, y has to change too.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
// Returns the frame and gives the client window through phwndClient. Destroying the frame takes
// the client with it.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
// Returns the procedure used until now. Keep it: the new one has to pass on to it the messages it
// does not handle itself.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);

// Text.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer);
// Does not count the terminating NUL, so the buffer must be one larger: a length of 3 needs 4.
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);

// Position, size and state.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

// Beyond the classic API: the colour scheme the desktop prefers, as the
// freedesktop appearance setting gives it (read from the desktop portal on
// the session bus, by a thread of the platform's). Each window that watches
// is posted WM_SYSCOLORCHANGE (mp1: the scheme) whenever the answer
// changes, the first one included. Unknown until then, and where there is
// no such setting.
#define CSCH_UNKNOWN 0
#define CSCH_DEFAULT 1 // the desktop prefers neither
#define CSCH_DARK 2
#define CSCH_LIGHT 3
BOOL WinWatchColorScheme(HWND hwndNotify);
ULONG WinQueryColorScheme(void);

// Focus, activation and capture.
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop);

// Painting.
BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL WinUpdateWindow(HWND hwnd);
// Marks the area as painted. A WM_PAINT handler that leaves this call out is sent the message
// again and again; the HPS goes back through WinEndPaint.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);

// Timers.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// Presentation parameters.
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
// The window's own value goes; what it inherits shows again.
BOOL WinRemovePresParam(HWND hwnd, ULONG id);
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf,
                        ULONG fs);
#define QPF_NOINHERIT 0x0001

// Menus and accelerators.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);

// A pop-up menu: hwndMenu is a WC_MENU window without MS_ACTIONBAR, made on
// HWND_DESKTOP. WinPopupMenu shows it with its upper-left corner at (x, y)
// of hwndParent (with PU_POSITIONONITEM, item idItem's), above the point
// when there is no room below it, and returns; the menu then has the focus
// and the mouse until an item is chosen (WM_COMMAND to hwndOwner) or the
// user leaves it. Either way hwndOwner gets WM_MENUEND.
#define PU_NONE 0x0000UL
#define PU_POSITIONONITEM 0x0001UL
#define PU_HCONSTRAIN 0x0002UL
#define PU_VCONSTRAIN 0x0004UL
#define PU_MOUSEBUTTON1DOWN 0x0008UL
#define PU_MOUSEBUTTON2DOWN 0x0010UL
#define PU_MOUSEBUTTON3DOWN 0x0018UL
#define PU_SELECTITEM 0x0020UL // idItem is highlighted
#define PU_MOUSEBUTTON1 0x0040UL
#define PU_MOUSEBUTTON2 0x0080UL
#define PU_MOUSEBUTTON3 0x0100UL
#define PU_KEYBOARD 0x0200UL
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                  ULONG fs);
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);
BOOL WinDestroyAccelTable(HACCEL haccel);

// Dialogs and message boxes.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
// Ends WinProcessDlg with usResult and hides the dialog but does not destroy it. After WinLoadDlg
// the caller still has to call WinDestroyWindow; WinDlgBox does that itself.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
// A dialog procedure passes its unhandled messages here, not to WinDefWindowProc, or it loses the
// dialog's keyboard handling and closing.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
HWND WinWindowFromIDDlg(HWND hwndDlg, ULONG id);
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);
#define WinDlgBoxItem WinWindowFromID

// Clipboard.
BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
// To copy, call WinOpenClipbrd, WinEmptyClipbrd, this and WinCloseClipbrd in that order. ulData
// has 32 bits and cannot hold an address on a 64-bit host, hence the handles for text.
BOOL WinSetClipbrdData(HAB hab, ULONG ulData, ULONG fmt, ULONG rgfFmtInfo);
ULONG WinQueryClipbrdData(HAB hab, ULONG fmt);
BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo);

// Text for the clipboard is exchanged as a NUL-terminated UTF-8 string:
// WinSetClipbrdData takes (ULONG) of a handle from this allocator, which the
// clipboard then owns; WinQueryClipbrdData returns such a handle, and
// WinQueryClipbrdText turns it back into the text.
ULONG WinAllocClipbrdText(PCSZ pszText);
// Copy the text before WinCloseClipbrd, as it belongs to the clipboard and not to the caller.
PCSZ WinQueryClipbrdText(ULONG ulData);

// ---------------------------------------------------------------------------
// Creation and window parameters

typedef struct _CREATESTRUCT {
    // The fields are WinCreateWindow's arguments in exactly reverse order, from pPresParams back
    // to hwndParent.
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

// WM_QUERYWINDOWPARAMS / WM_SETWINDOWPARAMS (mp1 = PWNDPARAMS).
#define WPM_TEXT 0x0001
#define WPM_CTLDATA 0x0002
#define WPM_PRESPARAMS 0x0004
// Asks for the length alone, so that the caller can make room before it asks for the text with
// WPM_TEXT; the CB flags do the same for the other two blocks.
#define WPM_CCHTEXT 0x0008
#define WPM_CBCTLDATA 0x0010
#define WPM_CBPRESPARAMS 0x0020

typedef struct _WNDPARAMS {
    // The WPM_ flags that say which of the fields below are asked for or given.
    ULONG fsStatus;
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
} WNDPARAMS, *PWNDPARAMS;

// Hit-test results (WM_HITTEST; also the low word of mouse messages' mp2).
#define HT_NORMAL 0
// Negative results arrive in a mouse message as an unsigned 16-bit word, -1 as 65535, so cast
// SHORT1FROMMP(mp2) to SHORT before comparing.
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)
