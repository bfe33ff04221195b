// Translation of host error numbers into control-program error codes.
#pragma once

#include "os2def.h"

namespace dos {

// The closest control-program code for errno value err.
APIRET apiErrorFromErrno(int err);

} // namespace dos
