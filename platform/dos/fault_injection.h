// Failure injection for testing whole programs: DOS_FAIL names calls that
// should fail, e.g. "DosCreateEventSem" (every call) or "_beginthread:2" (the
// second call only), several separated by commas.
#pragma once

namespace dos {

// True when this call of `name` is to fail.
bool injectedFailure(const char* name);

} // namespace dos
