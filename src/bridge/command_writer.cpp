/* Commands for the interpreter are queued and written to the command pipe
   by a thread of their own: the window never waits for an interpreter that
   is not reading. One writer, first in first out, so the bytes and their
   order on the pipe are exactly those queued. */
#include "quorvex.h"

#include <deque>
#include <mutex>
#include <string>

LONG tidCommandWriter;

static std::mutex mtxQueue;
static std::deque<std::string> queCommands;
static HEV hevQueued;

static void CommandWriterThread(void* pArg) {
    HFILE hpipe = (HFILE)(uintptr_t)pArg;
    ULONG ulPostCount;

    for (;;) {
        DosWaitEventSem(hevQueued, SEM_INDEFINITE_WAIT);
        DosResetEventSem(hevQueued, &ulPostCount);
        for (;;) {
            std::string strCommand;
            {
                std::lock_guard<std::mutex> lock(mtxQueue);
                if (queCommands.empty())
                    break;
                strCommand.swap(queCommands.front());
                queCommands.pop_front();
            }
            write(hpipe, strCommand.data(), (unsigned)strCommand.size());
        }
    }
}

BOOL StartCommandWriter(HFILE hpipe) {
    if (DosCreateEventSem(NULL, &hevQueued, 0, FALSE) != NO_ERROR)
        return FALSE;
    tidCommandWriter = _beginthread(CommandWriterThread, NULL, 8192, (void*)(uintptr_t)hpipe);
    return tidCommandWriter != -1;
}

void QueueCommand(HFILE hpipe, const char* pchData, ULONG cbData) {
    (void)hpipe;
    {
        std::lock_guard<std::mutex> lock(mtxQueue);
        queCommands.emplace_back(pchData, cbData);
    }
    DosPostEventSem(hevQueued);
}
