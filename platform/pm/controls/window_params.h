// The answer to WM_QUERYWINDOWPARAMS that both text controls give.
#pragma once

#include "pmwin.h"

#include <cstddef>
#include <functional>

namespace pm::controls {

// Fills in the text (copyText(out, max) copies at most max bytes and returns
// how many) or its length (length bytes), and reports no control data or
// presentation parameters.
MRESULT answerQueryParams(WNDPARAMS* wp, std::size_t length,
                          const std::function<std::size_t(char* out, std::size_t max)>& copyText);

} // namespace pm::controls
