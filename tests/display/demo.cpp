// A small program on the platform for the display tests: a frame with a
// menu bar whose client paints colour boxes and holds a multi-line control
// and an entry field that takes the keys. What it receives goes to standard
// output, one line per event.
//   qv_display_demo [--minimized] [--flood] [--title TEXT]
#include "demo_log.h"
#include "demo_parts.h"

#include <cstring>
#include <string>

namespace demo {

namespace {

constexpr LONG kWidth = 480;
constexpr LONG kHeight = 360;

struct Options {
    bool minimized = false;
    bool flood = false;
    std::string title = "Quorvex display demo";
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minimized") == 0)
            o.minimized = true;
        else if (std::strcmp(argv[i], "--flood") == 0)
            o.flood = true;
        else if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc)
            o.title = argv[++i];
    }
    return o;
}

int run(const Options& o) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    appHab = hab;
    WinRegisterClass(hab, kClientClass, ClientProc, CS_SIZEREDRAW, 0);

    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, o.title.c_str(),
                                    WS_VISIBLE, NULLHANDLE, 1, &client);
    if (!frame) {
        std::fprintf(stderr, "qv_display_demo: no display\n");
        return 1;
    }
    dressFrame(frame);
    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    WinSetWindowPos(frame, NULLHANDLE, 100, screenHeight - 100 - kHeight, kWidth, kHeight,
                    SWP_MOVE | SWP_SIZE);
    HWND entry = WinWindowFromID(client, 3);
    if (o.minimized) {
        WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    } else {
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
        WinSetFocus(HWND_DESKTOP, entry);
    }
    if (o.flood)
        startFlood(client);
    say("READY");

    QMSG q;
    while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &q);
    say("QUIT");
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}

} // namespace

} // namespace demo

int main(int argc, char** argv) {
    return demo::run(demo::parse(argc, argv));
}
