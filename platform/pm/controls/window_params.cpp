/*
 * Answers a window-parameter query for a text control that keeps its own text, so the control
 * supplies only a length and a copy callback.
 */
#include "controls/window_params.h"

namespace pm::controls {

MRESULT answerQueryParams(WNDPARAMS* wp, std::size_t length,
                          const std::function<std::size_t(char* out, std::size_t max)>& copyText) {
    if (!wp)
        return MRFROMSHORT(FALSE);
    if (wp->fsStatus & WPM_TEXT) {
        if (wp->pszText && wp->cchText > 0) {
            // One byte is held back for the NUL, so cchText 10 lets copyText return at most 9.
            std::size_t n = copyText(wp->pszText, wp->cchText - 1);
            wp->pszText[n] = '\0';
            wp->cchText = static_cast<ULONG>(n);
        } else {
            wp->cchText = 0;
        }
    } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = static_cast<ULONG>(length);
    }
    if (wp->fsStatus & WPM_CBCTLDATA)
        wp->cbCtlData = 0;
    if (wp->fsStatus & WPM_CBPRESPARAMS)
        wp->cbPresParams = 0;
    return MRFROMSHORT(TRUE);
}

} // namespace pm::controls
