// The clipboard holds text. With a display it is the desktop's clipboard;
// without one it lives in the process.
#include "core/window_system.h"

#include "base/thread_control.h"

#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

namespace pm {

namespace {

std::mutex clipLock;
std::optional<std::string> localText;
std::optional<std::string> localPrimary;
bool opened = false;
HandleTable<std::string> clipTexts{0x4};
// The text of the last query: the clipboard owns it until the next query or
// until the clipboard is closed.
ULONG queriedText = 0;

void releaseQueriedText() {
    if (queriedText != 0)
        clipTexts.remove(queriedText);
    queriedText = 0;
}

} // namespace

void clipboardSetText(const std::string& utf8) {
    if (auto* d = WindowSystem::get().driver()) {
        d->setClipboardText(utf8);
        return;
    }
    std::lock_guard<std::mutex> g(clipLock);
    localText = utf8;
}

// Another program may take seconds to hand over tens of MB, or not answer
// at all: meanwhile a window thread serves what is sent to it (the output
// pane's appends, work of other threads), as while it waits in a send of its
// own. Input waits until the answer is there.
template <class R> R askServing(std::function<R()> ask) {
    std::shared_ptr<ThreadState> self = currentThreadShared();
    if (self->hmq == NULLHANDLE)
        return ask();
    struct Answer {
        R value{};
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    try {
        std::thread([answer, self, ask = std::move(ask)] {
            R value = ask();
            {
                std::lock_guard<std::mutex> g(self->m);
                answer->value = std::move(value);
                answer->done = true;
            }
            self->cv.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return ask(); // no thread to spare: wait here
    }
    for (;;) {
        std::unique_lock<std::mutex> lk(self->m);
        base::waitKillable(lk, self->cv, [&] {
            return answer->done || !self->inbox.empty() || !self->tasks.empty();
        });
        if (answer->done)
            return std::move(answer->value);
        lk.unlock();
        serveInbox(*self);
    }
}

std::optional<std::string> clipboardText() {
    if (auto* d = WindowSystem::get().driver())
        return askServing<std::optional<std::string>>([d] { return d->clipboardText(); });
    std::lock_guard<std::mutex> g(clipLock);
    return localText;
}

void primarySetText(const std::string& utf8) {
    if (auto* d = WindowSystem::get().driver()) {
        d->setPrimaryText(utf8);
        return;
    }
    std::lock_guard<std::mutex> g(clipLock);
    localPrimary = utf8;
}

std::optional<std::string> primaryText() {
    if (auto* d = WindowSystem::get().driver())
        return askServing<std::optional<std::string>>([d] { return d->primaryText(); });
    std::lock_guard<std::mutex> g(clipLock);
    return localPrimary;
}

bool clipboardHasText() {
    if (auto* d = WindowSystem::get().driver())
        return askServing<bool>([d] { return d->hasClipboardText(); });
    std::lock_guard<std::mutex> g(clipLock);
    return localText.has_value() && !localText->empty();
}

} // namespace pm

using namespace pm;

BOOL WinOpenClipbrd(HAB) {
    std::lock_guard<std::mutex> g(clipLock);
    if (opened)
        return FALSE;
    opened = true;
    return TRUE;
}

BOOL WinCloseClipbrd(HAB) {
    std::lock_guard<std::mutex> g(clipLock);
    bool was = opened;
    opened = false;
    releaseQueriedText();
    return was ? TRUE : FALSE;
}

BOOL WinEmptyClipbrd(HAB) {
    clipboardSetText(std::string());
    return TRUE;
}

ULONG WinAllocClipbrdText(PCSZ pszText) {
    std::lock_guard<std::mutex> g(clipLock);
    return clipTexts.add(std::make_shared<std::string>(pszText ? pszText : ""));
}

PCSZ WinQueryClipbrdText(ULONG ulData) {
    std::lock_guard<std::mutex> g(clipLock);
    auto s = clipTexts.find(ulData);
    return s ? s->c_str() : nullptr;
}

BOOL WinSetClipbrdData(HAB, ULONG ulData, ULONG fmt, ULONG) {
    if (fmt != CF_TEXT && fmt != CF_PRIMARYTEXT)
        return FALSE;
    std::shared_ptr<std::string> text;
    {
        std::lock_guard<std::mutex> g(clipLock);
        text = clipTexts.find(ulData);
        if (!text)
            return FALSE;
        clipTexts.remove(ulData);
    }
    if (fmt == CF_PRIMARYTEXT)
        primarySetText(*text);
    else
        clipboardSetText(*text);
    return TRUE;
}

ULONG WinQueryClipbrdData(HAB, ULONG fmt) {
    if (fmt != CF_TEXT && fmt != CF_PRIMARYTEXT)
        return 0;
    auto text = fmt == CF_PRIMARYTEXT ? primaryText() : clipboardText();
    if (!text)
        return 0;
    // The text is handed out NUL-terminated: a NUL inside is left out rather
    // than cutting off what follows it.
    std::erase(*text, '\0');
    std::lock_guard<std::mutex> g(clipLock);
    releaseQueriedText();
    queriedText = clipTexts.add(std::make_shared<std::string>(std::move(*text)));
    return queriedText;
}

BOOL WinQueryClipbrdFmtInfo(HAB, ULONG fmt, PULONG prgfFmtInfo) {
    if (fmt != CF_TEXT || !clipboardHasText())
        return FALSE;
    if (prgfFmtInfo)
        *prgfFmtInfo = CFI_POINTER;
    return TRUE;
}
