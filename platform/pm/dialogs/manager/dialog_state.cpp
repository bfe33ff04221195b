/*
 * Maps dialog handles to their shared state behind one mutex, which guards the map and not the
 * fields of a state. Lookups return a shared_ptr, so a state stays alive for a caller that holds
 * it after the dialog is detached.
 */
#include "dialogs/manager/dialog_state.h"

#include <map>
#include <mutex>

namespace pm::dialogs {

namespace {

struct Registry {
    std::mutex lock;
    std::map<HWND, std::shared_ptr<DialogState>> states;
};

Registry& registry() {
    static Registry* r = new Registry(); // outlives threads still closing dialogs at exit
    return *r;
}

} // namespace

void attachDialogState(HWND dlg, std::shared_ptr<DialogState> state) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    // Attaching to a handle already present replaces its state.
    r.states[dlg] = std::move(state);
}

void detachDialogState(HWND dlg) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.states.erase(dlg);
}

std::shared_ptr<DialogState> dialogState(HWND dlg) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.states.find(dlg);
    return it == r.states.end() ? nullptr : it->second;
}

} // namespace pm::dialogs
