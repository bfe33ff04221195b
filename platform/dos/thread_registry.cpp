#include "thread_registry.h"

#include <climits>

namespace dos {

ThreadRegistry& ThreadRegistry::instance() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto* registry = new ThreadRegistry;
    return *registry;
}

TID ThreadRegistry::add(std::shared_ptr<base::ThreadControl> control) {
    std::lock_guard<std::mutex> g(lock_);
    // _beginthread hands ids out as int.
    if (next_ == static_cast<TID>(INT_MAX))
        return 0;
    const TID tid = next_++;
    threads_.emplace(tid, std::move(control));
    return tid;
}

void ThreadRegistry::remove(TID tid) {
    std::lock_guard<std::mutex> g(lock_);
    threads_.erase(tid);
}

std::shared_ptr<base::ThreadControl> ThreadRegistry::find(TID tid) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = threads_.find(tid);
    return it == threads_.end() ? nullptr : it->second;
}

bool threadRunning(TID tid) {
    return ThreadRegistry::instance().find(tid) != nullptr;
}

} // namespace dos
