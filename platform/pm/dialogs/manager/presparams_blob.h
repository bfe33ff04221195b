// A PRESPARAMS block built from a template's presentation parameters, in the
// layout WinCreateWindow reads: ULONG cb of what follows, then per parameter
// ULONG id, ULONG cb and the value bytes.
#pragma once

#include "pm/resources/dialog_template.h"

#include <vector>

namespace pm::dialogs {

// Empty when there are no parameters (pass nullptr then).
std::vector<unsigned char> presParamsBlob(const std::vector<resources::PresParam>& params);

inline void* presParamsPointer(std::vector<unsigned char>& blob) {
    return blob.empty() ? nullptr : blob.data();
}

} // namespace pm::dialogs
