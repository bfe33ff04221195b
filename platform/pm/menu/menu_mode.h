// Menu mode: while the user works in a menu bar and its pull-downs, or in a
// pop-up menu and its submenus, the bar (the pop-up) has the focus and the
// mouse capture, so every key and click reaches it; it opens and closes
// pull-downs, moves the highlight and chooses items. Leaving menu mode gives
// the focus back to the window that had it, and puts a pop-up away.
#pragma once

#include "menu/menu_window.h"

#include <vector>

namespace pm::menu {

class MenuMode {
public:
    // root is a menu bar, or a pop-up menu.
    explicit MenuMode(MenuWindow& root) : root_(root) {}

    bool active() const { return active_; }
    bool popupActive() const { return active_ && isPopup(); }

    // Enters menu mode with the first bar item selected, its pull-down open
    // if showSubmenu.
    void start(bool showSubmenu);
    // Shows the pop-up with its upper-left corner at a point of the screen
    // (above the point when there is no room below it) and enters menu mode;
    // the item at index, if any, is highlighted.
    void popUp(POINTL corner, int index);
    void end() { finish(true); }

    // A WM_CHAR for the bar: in menu mode every key; outside it Alt plus a
    // mnemonic of a bar item. True when the key was used.
    bool key(MPARAM mp1, MPARAM mp2);
    // A mouse message of the bar or a pull-down, at a screen position.
    // WM_BUTTON1* stand for any button: a pop-up answers each alike.
    void mouse(ULONG msg, POINTL screen);

    void focusLost();
    // MM_SELECTITEM in menu mode: highlights the item and opens its pull-down.
    void select(MenuWindow& menu, int index);
    void menuDestroyed(MenuWindow& menu);

private:
    struct Hit {
        MenuWindow* menu = nullptr;
        int index = -1;
    };

    void begin();
    void finish(bool giveFocusBack);
    void sendInitMenu(MenuWindow& menu);
    void open(MenuWindow& menu, int index, bool selectFirst);
    void place(MenuWindow& parent, int index, MenuWindow& sub);
    void closeAfter(MenuWindow& menu); // closes the pull-downs opened from menu on
    void closeLast();
    void activate(MenuWindow& menu, int index); // opens or chooses
    void choose(MenuWindow& menu, int index);
    MenuWindow& deepest();

    bool startWithMnemonic(char32_t ch);
    void horizontal(int step);
    void vertical(int step);
    void mnemonic(char32_t ch, bool alt);

    Hit hitTest(POINTL screen);
    void press(const Hit& hit);
    void hover(const Hit& hit);
    void release(const Hit& hit);

    bool isPopup() const { return !root_.isBar(); }

    MenuWindow& root_;
    bool active_ = false;
    // A pop-up opened by a press is chosen from by a release only once the
    // pointer went onto an item, or was pressed again: the release of the
    // press that opened it chooses nothing.
    bool armed_ = true;
    bool ending_ = false;
    HWND savedFocus_ = NULLHANDLE;
    std::vector<HWND> open_; // open pull-downs, the bar's first
};

} // namespace pm::menu
