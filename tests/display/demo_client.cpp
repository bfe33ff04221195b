/*
 * Runs the demo's client window: it creates an entry field and a read-only text control, keeps
 * them sized below a painted band, and logs commands and clicks. ClientProc receives the messages
 * and hands the longer work to helpers. When the flood is started, a second thread posts WM_FLOOD
 * as fast as the window handles it, and two atomic counters are what the threads share. The window
 * thread turns the handled count into the colour of a small strip, so progress shows on screen.
 */
#include "core/window_system.h"
#include "demo_log.h"
#include "demo_parts.h"

#include <atomic>
#include <thread>

namespace demo {

namespace {

// Colours the tests look for in screenshots.
constexpr gfx::Rgb kBackground = 0xF0F0E8;
constexpr gfx::Rgb kRed = 0xD02020;
constexpr gfx::Rgb kGreen = 0x20A040;
constexpr gfx::Rgb kBlue = 0x2040D0;

constexpr ULONG kIdText = 2;
// The main program finds the entry field by the plain number 3, so a new value here has to be
// changed there as well.
constexpr ULONG kIdEntry = 3;
// The boxes start 20 below the top edge and are 60 high, so they use 80 of these 110 and leave a
// gap of 30 above the text control.
constexpr int kBand = 110; // the painted band at the top
constexpr ULONG WM_FLOOD = WM_USER + 1;

// The flood: messages handled, and messages posted but not yet handled.
std::atomic<unsigned> floodCount{0};
std::atomic<int> floodQueued{0};

// Painting and invalidation both take the strip from here, so the area marked for repaint matches
// the area drawn. The y axis points up: in a client 300 high the strip runs from y 220 to 240,
// right of the boxes and below the caption.
gfx::Rect floodStrip(const RECTL& client) {
    return gfx::Rect{260, client.yTop - 80, 460, client.yTop - 60};
}

constexpr const char* kText = "A multi-line control:\n"
                              "héllo wörld — ΑΒΓ — 漢字\n"
                              "and a third line.";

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
        p->drawText("Quorvex/2 display demo", 260, top - 35, gfx::Font::fromName("12.Helvetica"),
                    0x000000);
        // Nothing is drawn before the first flood message. The product wraps as unsigned
        // arithmetic and the mask keeps 24 bits, so neighbouring counts give clearly different
        // colours: 1 gives 0x3779B1 and 2 gives 0x6EF362.
        if (unsigned n = floodCount.load())
            p->fillRect(floodStrip(all), (n * 2654435761u) & 0xFFFFFF);
    }
    WinEndPaint(hps);
}

void createChildren(HWND hwnd) {
    // Both children start with no size; layout() places them when WM_SIZE arrives.
    HWND text = WinCreateWindow(hwnd, WC_MLE, kText, WS_VISIBLE | MLS_BORDER | MLS_READONLY, 0, 0,
                                0, 0, hwnd, HWND_TOP, kIdText, nullptr, nullptr);
    HWND entry = WinCreateWindow(hwnd, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN | ES_AUTOSCROLL, 0,
                                 0, 0, 0, hwnd, HWND_TOP, kIdEntry, nullptr, nullptr);
    if (!text || !entry) {
        say("ERROR children not created");
        return;
    }
    WinSendMsg(entry, EM_SETTEXTLIMIT, MPFROMSHORT(256), nullptr);
    watchEntryField(entry);
}

// For a client of 440 by 300 the entry field is 400 by 30 at y 20. The text control starts at y 60
// and is 300 - 60 - 110 = 130 high, so it ends at y 190, where the band begins.
void layout(HWND hwnd, int cx, int cy) {
    WinSetWindowPos(WinWindowFromID(hwnd, kIdEntry), NULLHANDLE, 20, 20, cx - 40, 30,
                    SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(WinWindowFromID(hwnd, kIdText), NULLHANDLE, 20, 60, cx - 40, cy - 60 - kBand,
                    SWP_MOVE | SWP_SIZE);
}

void command(HWND hwnd, USHORT id) {
    say("COMMAND %u", id);
    // The close is posted to the frame, the client's parent, so leaving by the menu takes the same
    // WM_CLOSE path as closing the window.
    if (id == kCmdExit)
        WinPostMsg(WinQueryWindow(hwnd, QW_PARENT), WM_CLOSE, nullptr, nullptr);
}

} // namespace

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        createChildren(hwnd);
        return nullptr;
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case WM_SIZE:
        layout(hwnd, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        return nullptr;
    case WM_COMMAND:
        command(hwnd, SHORT1FROMMP(mp1));
        return nullptr;
    case WM_FLOOD: {
        floodCount++;
        floodQueued--;
        RECTL all;
        WinQueryWindowRect(hwnd, &all);
        gfx::Rect strip = floodStrip(all);
        RECTL r{strip.xLeft, strip.yBottom, strip.xRight, strip.yTop};
        // Invalid areas add up until the next WM_PAINT, so several flood messages may share one
        // repaint, which then shows the latest count.
        WinInvalidateRect(hwnd, &r, FALSE);
        return nullptr;
    }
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

void startFlood(HWND client) {
    // The thread needs its own WinInitialize before it can post. It is detached and has no stop
    // flag: the first post that fails, as when the client window is gone, ends it.
    std::thread([client] {
        HAB hab = WinInitialize(0);
        for (;;) {
            // A bounded backlog: as fast as the client takes them, no faster.
            if (floodQueued.load() < 200) {
                // Counted before the post, because the client may handle the message at once and
                // its decrement would otherwise come first and take the count below zero.
                floodQueued++;
                if (!WinPostMsg(client, WM_FLOOD, nullptr, nullptr))
                    break;
            } else {
                std::this_thread::yield();
            }
        }
        WinTerminate(hab);
    }).detach();
}

} // namespace demo
