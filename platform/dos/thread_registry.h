// Threads started by _beginthread, by our own thread ids.
//
// Ids count up from 2 (1 stands for the process's first thread) and are
// never reused, so a kill aimed at a thread that has ended finds nothing
// instead of whichever thread came later.
#pragma once

#include "base/thread_control.h"
#include "os2def.h"

#include <map>
#include <memory>
#include <mutex>

namespace dos {

class ThreadRegistry {
public:
    static ThreadRegistry& instance();

    // A fresh id for control, or 0 when the ids are used up.
    TID add(std::shared_ptr<base::ThreadControl> control);
    void remove(TID tid);
    // The control of running thread tid, or null.
    std::shared_ptr<base::ThreadControl> find(TID tid);

private:
    std::mutex lock_;
    TID next_ = 2;
    std::map<TID, std::shared_ptr<base::ThreadControl>> threads_;
};

// The calling thread's id: 0 unless _beginthread started it.
TID currentThreadId();

// Whether thread tid has been started and has not ended yet.
bool threadRunning(TID tid);

} // namespace dos
