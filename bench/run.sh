#!/usr/bin/env bash
# Builds and runs every benchmark in one go and prints each figure with its
# target: the whole program headless and with real windows under Xvfb, the
# output pane on its own, and the raw interpreter for reference.
#   bench/run.sh [--quick]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
quick=${1:-}

"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TEST_ONLY=program >/dev/null

echo "== machine"
echo "$(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB, $(uname -sr)"
grep -m1 'model name' /proc/cpuinfo || true
echo

echo "== the output pane alone"
if [ -x "$build/bench/mle/mle_bench" ]; then
  "$build/bench/mle/mle_bench" --benchmark_counters_tabular=true
fi
echo

echo "== the whole program, headless"
timeout 900 "$build/bench/program/qv_bench" $quick || echo "qv_bench did not finish"
echo

echo "== the whole program with real windows (sdl under Xvfb)"
display=:97
Xvfb $display -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
DISPLAY=$display timeout 900 "$build/bench/program/qv_bench" --sdl $quick || echo "qv_bench --sdl did not finish"
kill $wm $xvfb 2>/dev/null || true
echo

echo "== the raw interpreter on the same 9.5 MB script"
tmp=$(mktemp -d)
printf 'for {set i 0} {$i < 200000} {incr i} {puts [format {%%06d the quick brown fox jumps over it again} [expr {$i %% 1000000}]]}\n' > "$tmp/flood.tcl"
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs 5 \
    "printf 'source $tmp/flood.tcl\\nexit\\n' | $build/src/tclsh.exe | cat > /dev/null" \
    "tclsh $tmp/flood.tcl > /dev/null"
fi
rm -rf "$tmp"
