// The installed program's side of the test hooks: none of them. No
// environment variable can make it serve a control socket or fail a call on
// purpose.
#include "base/fault_injection.h"
#include "core/core_internal.h"

namespace base {

bool testHooksArmed() {
    return false;
}

bool injectedFailure(const char*, const char*) {
    return false;
}

} // namespace base

namespace pm {

void startRemoteControl() {}

} // namespace pm
