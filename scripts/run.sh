#!/usr/bin/env bash
# Installs what running and building need, builds the program alone (no
# tests, no benchmarks) in build-app/, and starts Quorvex/2.
#   scripts/run.sh [-c]   (-c: start minimised)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --build
"$top/scripts/build.sh" "$top/build-app" -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
exec "$top/build-app/src/quorvex" "$@"
