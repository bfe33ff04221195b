// WinMessageBox: a small dialog of the dialog manager, run modally on the
// calling thread, whichever thread that is.
#include "controls/control_text.h"
#include "core/window_system.h"
#include "dialogs/manager/dialog_placement.h"
#include "dialogs/manager/dialog_run.h"
#include "dialogs/manager/dialog_window.h"
#include "dialogs/message_box/message_box_content.h"
#include "dialogs/message_box/message_box_geometry.h"

#include <cstdio>
#include <string>

namespace pm::dialogs {

namespace {

// Shared by the icon and the text, which this code never looks up by id.
constexpr ULONG kNoId = 0xFFFF;

MRESULT EXPENTRY messageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        // mp2 is the content pointer that WinMessageBox hands to initDialog(). The window only
        // borrows it: the object is a local of WinMessageBox, which destroys the box before it
        // returns.
        WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp2));
        // FALSE lets initDialog() give the focus to the suggested default button.
        return MRFROMSHORT(FALSE);
    case WM_COMMAND: {
        auto* content = static_cast<const MessageBoxContent*>(WinQueryWindowPtr(hwnd, QWL_USER));
        ULONG id = SHORT1FROMMP(mp1);
        // Esc asks for DID_CANCEL: Cancel where the box has it, the only
        // answer of a box with one button, and nothing in a box that asks
        // a question without Cancel.
        if (content && id == DID_CANCEL && !content->has(id) && content->buttons.size() == 1)
            id = content->buttons[0].id;
        // Keeps the result to answers the box offers. In a box with just Yes and No, Esc fails
        // this test and the box stays open.
        if (content && !content->has(id))
            return nullptr;
        // This records the result and hides the box; the window itself lives until WinMessageBox
        // destroys it.
        WinDismissDlg(hwnd, id);
        return nullptr;
    }
    case WM_CLOSE: {
        // Closing the window is Cancel, or the only answer a box has.
        auto* content = static_cast<const MessageBoxContent*>(WinQueryWindowPtr(hwnd, QWL_USER));
        if (content && content->has(MBID_CANCEL))
            WinDismissDlg(hwnd, MBID_CANCEL);
        else if (content && content->buttons.size() == 1)
            WinDismissDlg(hwnd, content->buttons[0].id);
        // Returning without WinDefDlgProc makes closing do nothing in a box with several buttons
        // and no Cancel.
        return nullptr;
    }
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

HWND createChild(HWND box, PCSZ cls, const std::string& text, ULONG style, const gfx::Rect& r,
                 ULONG id) {
    // HWND_BOTTOM puts each new control beneath the earlier ones, so z-order equals creation
    // order, which the keyboard follows for tab stops. The box is also the owner, so button
    // commands reach messageBoxProc.
    return WinCreateWindow(box, cls, text.c_str(), WS_VISIBLE | style, r.xLeft, r.yBottom,
                           r.width(), r.height(), box, HWND_BOTTOM, id, nullptr, nullptr);
}

// Creates the box and its controls; returns the box and its default button.
std::pair<HWND, HWND> createBox(HWND parent, HWND owner, const std::string& text,
                                const std::string& caption, ULONG id,
                                const MessageBoxContent& content) {
    gfx::Font font = gfx::Font::defaultUi();
    std::vector<std::string> labels;
    for (const MessageBoxButton& b : content.buttons)
        labels.push_back(b.label);
    // Labels go in button order, so g.buttons[i] is the rectangle of content.buttons[i].
    MessageBoxGeometry g = messageBoxGeometry(text, content.icon.has_value(), labels, font);

    DialogWindowOptions options;
    options.owner = owner;
    options.dlgProc = messageBoxProc;
    options.title = caption;
    options.style = WS_CLIPSIBLINGS | WS_SAVEBITS;
    options.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    options.id = id;
    POINTL at = placeDialog(parent, owner, g.cx, g.cy);
    options.x = at.x;
    options.y = at.y;
    options.cx = g.cx;
    options.cy = g.cy;
    HWND box = createDialogWindow(options);
    if (box == NULLHANDLE)
        return {NULLHANDLE, NULLHANDLE};

    if (content.icon)
        createChild(box, WC_STATIC, "#" + std::to_string(static_cast<int>(*content.icon)),
                    SS_SYSICON, g.icon, kNoId);
    createChild(box, WC_STATIC, text, SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, g.text, kNoId);
    HWND defaultButton = NULLHANDLE;
    for (std::size_t i = 0; i < content.buttons.size(); ++i) {
        bool isDefault = i == content.defaultIndex;
        // Only the first button starts a group, so the arrow keys can move among all the buttons,
        // while Tab stops at each.
        ULONG style =
            BS_PUSHBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (isDefault ? BS_DEFAULT : 0);
        HWND b = createChild(box, WC_BUTTON, content.buttons[i].label, style, g.buttons[i],
                             content.buttons[i].id);
        if (isDefault)
            defaultButton = b;
    }
    return {box, defaultButton};
}

} // namespace

} // namespace pm::dialogs

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle) {
    using namespace pm::dialogs;
    // Worked out before the driver check, because the path without a window also answers with the
    // default button's id.
    MessageBoxContent content = messageBoxContent(flStyle);
    std::string text = displayText(pszText ? pszText : "");
    // Left unconverted, since a dialog window's title is expected in code page 850; only the
    // stderr output needs the display form.
    std::string caption = pszCaption ? pszCaption : "Error";
    if (!pm::WindowSystem::get().driver()) {
        // Nobody can see a box: the message goes where someone may read it.
        std::fprintf(stderr, "%s: %s\n", displayText(caption).c_str(), text.c_str());
        std::fflush(stderr);
        return content.defaultId();
    }
    // The modal loop reads from the calling thread's message queue, so a thread without one is
    // turned away before any window exists.
    if (pm::currentThread().hmq == NULLHANDLE) {
        pm::setLastError(PMERR_NO_MSG_QUEUE);
        return MBID_ERROR;
    }
    auto [box, defaultButton] = createBox(hwndParent, hwndOwner, text, caption, idWindow, content);
    if (box == NULLHANDLE)
        return MBID_ERROR;
    // Must come before processDialog(), so that messageBoxProc has its content by the time the
    // user can press a button.
    initDialog(box, defaultButton, &content);
    std::optional<ULONG> result = processDialog(box);
    WinDestroyWindow(box);
    // No result means the loop ended without a dismissal, for example on WM_QUIT. That gives
    // MBID_ERROR here, whereas WinProcessDlg reports DID_CANCEL.
    return result.value_or(MBID_ERROR);
}
