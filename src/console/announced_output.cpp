/* Finding in the pane what the launcher said it would write. The pane's text
   is its output and the window's echoes, in the order they came; positions
   here count every byte the pane ever took, so that dropping its oldest
   text moves none of them.

   The launcher tells the window of its error messages, its writes to stderr
   and its prompts just before it writes them, over a link of their own: the
   two do not arrive in step. What keeps a match exact is where the bytes can
   be: after every output byte counted before the announcement was written
   (the link's reader says how many), after what the launcher announced
   before them and before what it announced after, and never over an echo.
   They are looked for once they are written and the output has gone quiet,
   so that they are in the pane, all that are waiting at once (see
   MatchResolve). What cannot be placed for certain (the same text twice
   within reach, bytes split by another writer or cut from the pane) stays
   plain: a wrong colour is worse than none. The rest of one write comes
   right behind its beginning, and is looked for there only. */
#include "console.h"

#include <algorithm>

/* Echoes are few; a window with more forgets the oldest, which only makes
   positions told from before them earlier than they are. */
#define ECHOES_KEPT 65536
/* A launcher that never says its bytes are written (a command writing to
   stderr that runs on) holds no more than this many back. */
#define ANNOUNCED_KEPT 4096
/* Looks past this many echoes in a row before it gives up on a text. */
#define ECHO_SKIPS_MAX 64

void MatchOutput(POUTPUTMATCH pm, uint64_t cb) {
    pm->cbOutput += cb;
    pm->ullEnd += cb;
}

void MatchEcho(POUTPUTMATCH pm, uint64_t cb, uint64_t* pullFrom) {
    ECHOED e;
    e.cbOutputBefore = pm->cbOutput;
    e.ullFrom = pm->ullEnd;
    e.ullTo = pm->ullEnd + cb;
    e.cbEchoesBefore = pm->cbEchoes;
    pm->vEchoes.push_back(e);
    if (pm->vEchoes.size() > ECHOES_KEPT)
        pm->vEchoes.pop_front();
    pm->cbEchoes += cb;
    pm->ullEnd += cb;
    if (pullFrom != NULL)
        *pullFrom = e.ullFrom;
}

/* Where the output byte cbOutput has gone in the pane: after every echo made
   before it came. An echo forgotten counts as none, which is earlier. */
static uint64_t PaneOfOutput(const OUTPUTMATCH* pm, uint64_t cbOutput) {
    const std::deque<ECHOED>& v = pm->vEchoes;
    auto it = std::upper_bound(v.begin(), v.end(), cbOutput,
                               [](uint64_t cb, const ECHOED& e) { return cb < e.cbOutputBefore; });
    if (it == v.begin())
        return cbOutput;
    --it;
    return cbOutput + it->cbEchoesBefore + (it->ullTo - it->ullFrom);
}

void MatchAnnounce(POUTPUTMATCH pm, TEXTKIND kind, BOOL fMore, const std::string& strBytes,
                   uint64_t cbOutputBefore, uint64_t ulFailure) {
    /* The pane never gets NUL bytes. */
    std::string strShown;
    strShown.reserve(strBytes.size());
    for (char ch : strBytes)
        if (ch != '\0')
            strShown += ch;
    /* Whatever came before it has been written. */
    pm->cWritten = pm->vAnnounced.size();
    if (strShown.empty() && !fMore)
        return;
    ANNOUNCED a;
    a.kind = kind;
    a.fMore = fMore;
    a.strBytes = std::move(strShown);
    a.ullFrom = PaneOfOutput(pm, std::min(cbOutputBefore, pm->cbOutput));
    a.ulFailure = ulFailure;
    pm->vAnnounced.push_back(std::move(a));
    while (pm->vAnnounced.size() > ANNOUNCED_KEPT) {
        /* Never looked for: what follows knows only that it comes later. */
        const ANNOUNCED& aOld = pm->vAnnounced.front();
        pm->ullChain = std::max(pm->ullChain, aOld.ullFrom) + aOld.strBytes.size();
        pm->fLastFound = FALSE;
        pm->vAnnounced.pop_front();
        if (pm->cWritten > 0)
            pm->cWritten--;
    }
}

void MatchWritten(POUTPUTMATCH pm) {
    pm->cWritten = pm->vAnnounced.size();
}

BOOL MatchWaiting(const OUTPUTMATCH* pm) {
    return pm->cWritten > 0;
}

static BOOL OverEcho(const OUTPUTMATCH* pm, uint64_t ullFrom, uint64_t ullTo) {
    const std::deque<ECHOED>& v = pm->vEchoes;
    auto it = std::upper_bound(v.begin(), v.end(), ullFrom,
                               [](uint64_t ull, const ECHOED& e) { return ull < e.ullTo; });
    return it != v.end() && it->ullFrom < ullTo;
}

/* Where strBytes lies within [ullFrom, ullTo) outside every echo: the
   first place, or with fBackward the last. 1 found, 0 none, -1 not to be
   known. */
static int FindOutsideEchoes(const OUTPUTMATCH* pm, PFNFINDTEXT pfnFind, void* pv,
                             const std::string& strBytes, uint64_t ullFrom, uint64_t ullTo,
                             BOOL fBackward, uint64_t* pullAt) {
    for (int iSkip = 0; iSkip < ECHO_SKIPS_MAX; iSkip++) {
        int rc = pfnFind(pv, strBytes, ullFrom, ullTo, fBackward, pullAt);
        if (rc != 1 || !OverEcho(pm, *pullAt, *pullAt + strBytes.size()))
            return rc;
        if (fBackward) {
            if (*pullAt + strBytes.size() == 0)
                return 0;
            ullTo = *pullAt + strBytes.size() - 1;
        } else
            ullFrom = *pullAt + 1;
    }
    return -1;
}

/* Whether strBytes lies exactly at ullAt. */
static BOOL FoundAt(PFNFINDTEXT pfnFind, void* pv, const std::string& strBytes, uint64_t ullAt) {
    uint64_t ullFound = 0;
    return pfnFind(pv, strBytes, ullAt, ullAt + strBytes.size(), FALSE, &ullFound) == 1 &&
           ullFound == ullAt;
}

#define NOWHERE ((uint64_t)-1)

/* The announced bytes lie in the pane in the order they were written, each
   after its lower bound, none over an echo. Placed as early as that allows,
   and again as late, a text that lands in the same place both times can be
   nowhere else: it is that text. Where the two differ (the same text twice
   in reach, say the same prompt after each of several commands that came
   at once, with the same text printed between), or either finds none, it
   stays plain. */
void MatchResolve(POUTPUTMATCH pm, PFNFINDTEXT pfnFind, void* pv, std::vector<FOUNDTEXT>& vFound) {
    size_t n = pm->cWritten;
    if (n == 0)
        return;
    /* Those not known to be written yet may be in the pane already: as
       late as can be, they bound the ones before them. */
    size_t m = pm->vAnnounced.size();
    std::vector<uint64_t> vEarly(n, NOWHERE), vLate(m, NOWHERE);
    /* As early as can be. */
    uint64_t ullChain = pm->ullChain;
    BOOL fPrevFound = pm->fLastFound;
    uint64_t ullPrevEnd = pm->ullLastEnd;
    for (size_t i = 0; i < n; i++) {
        const ANNOUNCED& a = pm->vAnnounced[i];
        uint64_t ullFrom = std::max(a.ullFrom, ullChain);
        uint64_t ullAt = 0;
        /* The rest of a write lies right behind its beginning, unless
           another writer came between. */
        if (a.fMore && fPrevFound && FoundAt(pfnFind, pv, a.strBytes, ullPrevEnd))
            vEarly[i] = ullPrevEnd;
        else if (FindOutsideEchoes(pm, pfnFind, pv, a.strBytes, ullFrom, pm->ullEnd, FALSE,
                                   &ullAt) == 1)
            vEarly[i] = ullAt;
        fPrevFound = vEarly[i] != NOWHERE;
        if (fPrevFound)
            ullChain = ullPrevEnd = vEarly[i] + a.strBytes.size();
        else
            ullChain = ullFrom + a.strBytes.size();
    }
    pm->ullChain = ullChain;
    pm->fLastFound = fPrevFound;
    pm->ullLastEnd = ullPrevEnd;
    /* As late as can be: each ends before the next begins. */
    uint64_t ullBefore = pm->ullEnd;
    BOOL fNextFound = FALSE;
    uint64_t ullNextStart = 0;
    for (size_t i = m; i-- > 0;) {
        const ANNOUNCED& a = pm->vAnnounced[i];
        const ANNOUNCED* pNext = i + 1 < m ? &pm->vAnnounced[i + 1] : NULL;
        uint64_t ullAt = 0;
        /* The next one, the rest of this write, begins where this ends. */
        if (pNext != NULL && pNext->fMore && fNextFound && ullNextStart >= a.strBytes.size() &&
            ullNextStart - a.strBytes.size() >= a.ullFrom &&
            FoundAt(pfnFind, pv, a.strBytes, ullNextStart - a.strBytes.size()))
            vLate[i] = ullNextStart - a.strBytes.size();
        else if (ullBefore >= a.ullFrom && FindOutsideEchoes(pm, pfnFind, pv, a.strBytes, a.ullFrom,
                                                             ullBefore, TRUE, &ullAt) == 1)
            vLate[i] = ullAt;
        fNextFound = vLate[i] != NOWHERE;
        if (fNextFound)
            ullBefore = ullNextStart = vLate[i];
    }
    for (size_t i = 0; i < n; i++) {
        const ANNOUNCED& a = pm->vAnnounced[i];
        if (vEarly[i] == NOWHERE || vEarly[i] != vLate[i])
            continue;
        FOUNDTEXT f;
        f.ullFrom = vEarly[i];
        f.ullTo = vEarly[i] + a.strBytes.size();
        f.kind = a.kind;
        f.ulFailure = a.ulFailure;
        vFound.push_back(f);
    }
    pm->vAnnounced.erase(pm->vAnnounced.begin(), pm->vAnnounced.begin() + (std::ptrdiff_t)n);
    pm->cWritten = 0;
}
