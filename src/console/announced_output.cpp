/* Finding in the pane what the launcher said it would write. The pane's text
   is its output and the window's echoes, in the order they came; positions
   here count every byte the pane ever took, so that dropping its oldest
   text moves none of them.

   The launcher tells the window of its error messages, its writes to stderr
   and its prompts just before it writes them, over a link of their own: the
   two do not arrive in step. What keeps a match exact is where the bytes can
   be. They come after every output byte counted before the announcement was
   written (the link's reader says how many), and after what the launcher
   announced before them. They are looked for once they are written and the
   output has gone quiet, so that they are in the pane: found exactly once
   where they can be, they are theirs. Found twice (the command printed the
   same text), not at all (split by another writer, cut from the pane) or
   only over an echo, they stay plain: a wrong colour is worse than none. The
   rest of one write comes right behind its beginning, and is looked for
   there only. */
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

/* The first place at or after ullFrom where strBytes lies outside every
   echo: 1 found, 0 none, -1 not to be known. */
static int FindOutsideEchoes(const OUTPUTMATCH* pm, PFNFINDTEXT pfnFind, void* pv,
                             const std::string& strBytes, uint64_t ullFrom, uint64_t* pullAt) {
    for (int iSkip = 0; iSkip < ECHO_SKIPS_MAX; iSkip++) {
        int rc = pfnFind(pv, strBytes, ullFrom, pm->ullEnd, pullAt);
        if (rc != 1 || !OverEcho(pm, *pullAt, *pullAt + strBytes.size()))
            return rc;
        ullFrom = *pullAt + 1;
    }
    return -1;
}

void MatchResolve(POUTPUTMATCH pm, PFNFINDTEXT pfnFind, void* pv, std::vector<FOUNDTEXT>& vFound) {
    for (; pm->cWritten > 0; pm->cWritten--) {
        ANNOUNCED a = std::move(pm->vAnnounced.front());
        pm->vAnnounced.pop_front();
        uint64_t ullFrom = std::max(a.ullFrom, pm->ullChain);
        uint64_t ullAt = 0, ullSecond = 0;
        BOOL fFound = FALSE;
        if (a.fMore) {
            uint64_t ullNext = pm->ullLastEnd;
            fFound = pm->fLastFound &&
                     pfnFind(pv, a.strBytes, ullNext, ullNext + a.strBytes.size(), &ullAt) == 1 &&
                     ullAt == ullNext;
        } else if (FindOutsideEchoes(pm, pfnFind, pv, a.strBytes, ullFrom, &ullAt) == 1) {
            fFound = FindOutsideEchoes(pm, pfnFind, pv, a.strBytes, ullAt + 1, &ullSecond) == 0;
        }
        if (fFound) {
            FOUNDTEXT f;
            f.ullFrom = ullAt;
            f.ullTo = ullAt + a.strBytes.size();
            f.kind = a.kind;
            f.ulFailure = a.ulFailure;
            vFound.push_back(f);
            pm->ullChain = f.ullTo;
            pm->ullLastEnd = f.ullTo;
        } else {
            pm->ullChain = ullFrom + a.strBytes.size();
        }
        pm->fLastFound = fFound;
    }
}
