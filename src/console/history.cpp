/* The list of submitted lines, and Up and Down through it. */
#include "console.h"

void HistoryAdd(PHISTORY phist, const std::string& strLine) {
    phist->fWalking = FALSE;
    if (strLine.empty() || (!phist->vstrLines.empty() && phist->vstrLines.back() == strLine))
        return;
    phist->vstrLines.push_back(strLine);
    if (phist->vstrLines.size() > HISTORY_MAX)
        phist->vstrLines.pop_front();
    phist->vstrUnsaved.push_back(strLine);
    if (phist->vstrUnsaved.size() > HISTORY_MAX)
        phist->vstrUnsaved.pop_front();
}

/* A line too long for the field is passed over: cut, it would run other
   code than the one that was entered. A command of several lines goes to
   the block editor, which holds it whole. */
static BOOL Matches(PHISTORY phist, size_t i, size_t cbMax) {
    const std::string& str = phist->vstrLines[i];
    return (str.size() <= cbMax || str.find('\n') != std::string::npos) &&
           str.compare(0, phist->strDraft.size(), phist->strDraft) == 0 && str != phist->strShown;
}

BOOL HistoryWalk(PHISTORY phist, const std::string& strField, BOOL fBack, size_t cbMax,
                 std::string& strOut) {
    size_t cLines = phist->vstrLines.size();
    /* A field edited since the last step starts a new walk from its text. */
    if (!phist->fWalking || strField != phist->strShown) {
        phist->fWalking = TRUE;
        phist->iWalk = cLines;
        phist->strDraft = strField;
        phist->strShown = strField;
    }
    size_t iFound = cLines;
    if (fBack) {
        for (size_t i = phist->iWalk; i-- > 0 && iFound == cLines;)
            if (Matches(phist, i, cbMax))
                iFound = i;
        if (iFound == cLines)
            return FALSE;
    } else {
        for (size_t i = phist->iWalk + 1; i < cLines && iFound == cLines; i++)
            if (Matches(phist, i, cbMax))
                iFound = i;
        if (iFound == cLines && phist->iWalk >= cLines)
            return FALSE;
    }
    /* Past the newest entry is the draft. */
    phist->iWalk = iFound;
    phist->strShown = strOut = iFound < cLines ? phist->vstrLines[iFound] : phist->strDraft;
    return TRUE;
}
