// A small program on the platform for the display tests: a top-level window
// painting text and colour boxes, with an input box that takes the focus.
// What it receives goes to standard output, one line per event.
//   qv_display_demo [--minimized] [--title TEXT]
#include "core/window_system.h"
#include "demo_input.h"
#include "demo_log.h"

#include <cstring>
#include <string>

namespace demo {

namespace {

// Colours the tests look for in screenshots.
constexpr gfx::Rgb kBackground = 0xF0F0E8;
constexpr gfx::Rgb kRed = 0xD02020;
constexpr gfx::Rgb kGreen = 0x20A040;
constexpr gfx::Rgb kBlue = 0x2040D0;

constexpr const char* kClientClass = "DemoClient";
constexpr LONG kWidth = 480;
constexpr LONG kHeight = 320;

void paint(HWND hwnd) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (gfx::Painter* p = pm::painterFor(hps)) {
        RECTL all;
        WinQueryWindowRect(hwnd, &all);
        p->fillRect(gfx::Rect{all.xLeft, all.yBottom, all.xRight, all.yTop}, kBackground);
        // Boxes hang from the top edge, so they stay put when the window grows.
        int top = all.yTop - 20;
        p->fillRect(gfx::Rect{20, top - 60, 80, top}, kRed);
        p->fillRect(gfx::Rect{100, top - 60, 160, top}, kGreen);
        p->fillRect(gfx::Rect{180, top - 60, 240, top}, kBlue);
        gfx::Font font = gfx::Font::fromName("12.Helvetica");
        p->drawText("Quorvex/2 display demo", 20, top - 100, font, 0x000000);
        p->drawText("héllo wörld — ΑΒΓ — 漢字", 20, top - 130, font, 0x000000);
    }
    WinEndPaint(hps);
}

const char* stateName(ULONG fl) {
    if (fl & SWP_MINIMIZE)
        return "minimized";
    if (fl & SWP_MAXIMIZE)
        return "maximized";
    return "restored";
}

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case WM_SIZE:
        say("SIZE %d %d", SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        return nullptr;
    case WM_WINDOWPOSCHANGED: {
        const SWP* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1));
        if (swp && (swp->fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)))
            say("STATE %s", stateName(swp->fl));
        break;
    }
    case WM_ACTIVATE:
        say("ACTIVE %d", SHORT1FROMMP(mp1) ? 1 : 0);
        break;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE)
            say("SYSCOMMAND SC_CLOSE");
        break;
    case WM_CLOSE:
        say("CLOSE");
        break;
    case WM_BUTTON1DOWN:
        say("BUTTON1DOWN client x=%d y=%d", SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        break;
    case WM_BUTTON1DBLCLK:
        say("BUTTON1DBLCLK client x=%d y=%d", SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct Options {
    bool minimized = false;
    std::string title = "Quorvex display demo";
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minimized") == 0)
            o.minimized = true;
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
    WinRegisterClass(hab, kInputClass, InputProc, 0, 0);

    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    HWND top = WinCreateWindow(HWND_DESKTOP, kClientClass, o.title.c_str(), 0, 100,
                               screenHeight - 100 - kHeight, kWidth, kHeight, NULLHANDLE, HWND_TOP,
                               1, nullptr, nullptr);
    if (!top) {
        std::fprintf(stderr, "qv_display_demo: no display\n");
        return 1;
    }
    HWND input = WinCreateWindow(top, kInputClass, "", WS_VISIBLE, 20, 20, kWidth - 40, 40, top,
                                 HWND_TOP, 2, nullptr, nullptr);
    if (o.minimized)
        WinSetWindowPos(top, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    else
        WinShowWindow(top, TRUE);
    WinSetFocus(HWND_DESKTOP, input);
    say("READY");

    QMSG q;
    while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &q);
    say("QUIT");
    WinDestroyWindow(top);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}

} // namespace

} // namespace demo

int main(int argc, char** argv) {
    return demo::run(demo::parse(argc, argv));
}
