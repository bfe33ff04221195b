/*
 * Decodes a message box style into buttons, default and icon. Each comes from its own bits of the
 * style, and values that are not recognised fall back to a lone OK button, the first button or no
 * icon, so there is a usable box for any style.
 */
#include "dialogs/message_box/message_box_content.h"

namespace pm::dialogs {

namespace {

const MessageBoxButton kOk{"OK", MBID_OK};
const MessageBoxButton kCancel{"Cancel", MBID_CANCEL};
const MessageBoxButton kYes{"~Yes", MBID_YES};
const MessageBoxButton kNo{"~No", MBID_NO};
const MessageBoxButton kRetry{"~Retry", MBID_RETRY};
const MessageBoxButton kAbort{"~Abort", MBID_ABORT};
const MessageBoxButton kIgnore{"~Ignore", MBID_IGNORE};
const MessageBoxButton kEnter{"~Enter", MBID_ENTER};

// The low four bits are one number, not separate flags, hence the mask and the switch. The default
// case keeps the list from ever being empty, which defaultId relies on when it indexes it.
std::vector<MessageBoxButton> buttonsFor(ULONG style) {
    switch (style & 0x000F) {
    case MB_OKCANCEL:
        return {kOk, kCancel};
    case MB_RETRYCANCEL:
        return {kRetry, kCancel};
    case MB_ABORTRETRYIGNORE:
        return {kAbort, kRetry, kIgnore};
    case MB_YESNO:
        return {kYes, kNo};
    case MB_YESNOCANCEL:
        return {kYes, kNo, kCancel};
    case MB_CANCEL:
        return {kCancel};
    case MB_ENTER:
        return {kEnter};
    case MB_ENTERCANCEL:
        return {kEnter, kCancel};
    default:
        return {kOk};
    }
}

std::optional<SystemIcon> iconFor(ULONG style) {
    switch (style & 0x00F0) {
    case MB_ICONHAND:
        return SystemIcon::Error;
    case MB_ICONQUESTION:
        return SystemIcon::Question;
    case MB_ICONEXCLAMATION:
        return SystemIcon::Warning;
    case MB_ICONASTERISK:
        return SystemIcon::Information;
    default:
        return std::nullopt;
    }
}

} // namespace

bool MessageBoxContent::has(ULONG id) const {
    for (const MessageBoxButton& b : buttons)
        if (b.id == id)
            return true;
    return false;
}

MessageBoxContent messageBoxContent(ULONG style) {
    MessageBoxContent c;
    c.buttons = buttonsFor(style);
    // The third button is tested first and wins if both flags are set. MB_OKCANCEL with
    // MB_DEFBUTTON3 wants index 2 of two buttons and so ends at 0, the OK button.
    std::size_t wanted = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
    // A default beyond the buttons there are falls back to the first.
    c.defaultIndex = wanted < c.buttons.size() ? wanted : 0;
    c.icon = iconFor(style);
    return c;
}

} // namespace pm::dialogs
