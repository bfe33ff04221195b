// Failure injection for testing whole programs. A variable such as DOS_FAIL
// or PM_FAIL names calls that should fail, e.g. "DosCreateEventSem" (every
// call) or "_beginthread:2" (the second call only), several separated by
// commas. Only test builds link the working hooks (platform/testing), and
// there they act only when QV_TEST_HOOKS=1 is set as well; in the installed
// program both calls always answer false.
#pragma once

namespace base {

// Whether the hooks may act at all; false in every real run. Callers that
// must build a call's name first ask this before they do.
bool testHooksArmed();

// True when this call of `name` is to fail under the rules of `variable`.
bool injectedFailure(const char* variable, const char* name);

} // namespace base
