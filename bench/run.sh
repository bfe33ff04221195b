#!/usr/bin/env bash
# Builds and runs every benchmark in one go and prints each figure with its
# target: the whole program headless and with real windows under Xvfb (beside
# xterm running tclsh, and in a window the size of a 4K screen), the output
# pane on its own, and the raw interpreter for reference.
#   bench/run.sh [--quick]
# Exits non-zero when any measurement failed; each failed figure says FAILED.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/bench_lib.sh"
build="$top/build-bench"
quick=${1:-}
status=0

"$top/scripts/install-deps.sh"
# The terminal the start-up is compared with.
if ! command -v xterm >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get install -y --no-install-recommends xterm >/dev/null
fi
"$top/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TEST_ONLY=program >/dev/null

make_bench_scratch

print_machine

echo "== the output pane alone"
if [ -x "$build/bench/mle/mle_bench" ]; then
    "$build/bench/mle/mle_bench" --benchmark_counters_tabular=true || { echo "mle_bench FAILED"; status=1; }
fi
echo

echo "== the whole program, headless"
timeout 900 "$build/bench/program/qv_bench" $quick || { echo "qv_bench FAILED"; status=1; }
echo

echo "== the whole program with real windows (sdl under Xvfb with openbox, a 4K screen)"
start_bench_display
timeout 900 "$build/bench/program/qv_bench" --sdl $quick || { echo "qv_bench --sdl FAILED"; status=1; }
echo

echo "== the raw interpreter on the same 9.5 MB script"
printf 'for {set i 0} {$i < 200000} {incr i} {puts [format {%%06d the quick brown fox jumps over it again} [expr {$i %% 1000000}]]}\n' >"$work/flood.tcl"
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 1 --runs 5 \
        "printf 'source $work/flood.tcl\\nexit\\n' | $build/src/tclsh.exe | cat > /dev/null" \
        "tclsh $work/flood.tcl > /dev/null" || { echo "hyperfine FAILED"; status=1; }
fi
exit $status
