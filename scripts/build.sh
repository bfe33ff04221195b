#!/usr/bin/env bash
# Configures and builds into a build directory, or as a preset of
# CMakePresets.json says (plain, asan, tsan).
#   scripts/build.sh [build-dir] [extra cmake arguments...]
#   scripts/build.sh --preset NAME [extra cmake arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--preset" ]; then
  preset=$2
  shift 2
  # The preset's build folder, for the log below.
  dir=$(python3 - "$top" "$preset" <<'PY'
import json, sys
top, name = sys.argv[1], sys.argv[2]
presets = {p["name"]: p for p in json.load(open(top + "/CMakePresets.json"))["configurePresets"]}
p = presets.get(name)
while p and "binaryDir" not in p:
    p = presets.get(p.get("inherits"))
print(p["binaryDir"].replace("${sourceDir}", top) if p else "")
PY
)
  [ -n "$dir" ] || { echo "build.sh: no preset '$preset'" >&2; exit 1; }
  configure=(cmake --preset "$preset" "$@")
else
  dir=${1:-"$top/build"}
  shift || true
  configure=(cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
fi
# Quiet when it works; everything it said when it does not.
mkdir -p "$dir"
if ! (cd "$top" && "${configure[@]}") >"$dir/configure.log" 2>&1; then
  cat "$dir/configure.log" >&2
  exit 1
fi
# QV_BUILD_TARGET: build one target (and what it needs) instead of all.
cmake --build "$dir" -j "$(nproc)" ${QV_BUILD_TARGET:+--target "$QV_BUILD_TARGET"}
