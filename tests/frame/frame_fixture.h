// Shared set-up for frame and menu tests: a queue on the test thread, the
// program's frame made from the linked resources, and a subclass procedure
// that records what reaches it before handing everything to the standard
// frame procedure, as the program's own frame procedure does.
#pragma once

#include "pmwin.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frametest {

constexpr ULONG kMainId = 1; // menu, accelerators and icon of the program's frame
constexpr USHORT kSubmenuId = 0xFFFF;

struct Seen {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// What the subclass saw, and how it behaves.
struct Subclass {
    std::vector<Seen> seen;
    PFNWP standard = nullptr;
    bool passCloseOn = true;
    // Items greyed on every WM_INITMENU, as the program greys Paste.
    std::vector<USHORT> greyOnInit;

    std::vector<Seen> of(ULONG msg) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.msg == msg)
                out.push_back(s);
        return out;
    }
    std::vector<USHORT> commands() const {
        std::vector<USHORT> ids;
        for (const Seen& s : of(WM_COMMAND))
            ids.push_back(SHORT1FROMMP(s.mp1));
        return ids;
    }
};

Subclass& subclass();
MRESULT EXPENTRY SubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's frame: FCF_STANDARD, no client, hidden, subclassed.
    HWND createProgramFrame(const char* title = "Quorvex/2 1.0");
    // Shows and activates it, as the display does for a new window.
    void showAndActivate(HWND frame);

    HWND bar() const { return WinWindowFromID(frame_, FID_MENU); }
    // The pull-down of the bar item at position.
    HWND pulldown(int position) const;

    // Alt held while a letter is pressed, as a keyboard delivers it.
    void altLetter(char32_t ch);
    // A letter typed on its own: the key press and the text it makes.
    void letter(char32_t ch);
    void key(host::Key k, pm::testing::Mods mods = {});

    bool quitPosted();

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND frame_ = NULLHANDLE;
};

} // namespace frametest
