#!/usr/bin/env bash
# Installs what is missing, checks the sources' layout, builds, and runs every
# test: the plain build with all tests (display tests included), then
# ASan+UBSan over all but the display tests, then TSan over the threading
# tests.
#   scripts/test.sh [--quick]   (--quick: the plain build only)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"

jobs=$(nproc)
status=0

"$top/scripts/check-format.sh" || status=1

"$top/scripts/build.sh" --preset plain
(cd "$top/build" && ctest --output-on-failure -j "$jobs" --timeout 300) || status=1

if [ "${1:-}" != "--quick" ]; then
  "$top/scripts/build.sh" --preset asan
  (cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" \
      --timeout 600 -LE display) || status=1

  # Only the threading tests run under TSan: build just those.
  QV_BUILD_TARGET=qv_threads_tests \
    "$top/scripts/build.sh" --preset tsan
  (cd "$top/build-tsan" && \
      TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/tests/tsan.supp" \
      ctest --output-on-failure -j "$jobs" --timeout 600 -L threads) || status=1
fi
exit $status
