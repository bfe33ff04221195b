#!/usr/bin/env bash
# Two builds of the program side by side in one run: rounds take each in
# turn (the order swapped every round), headless and with real windows on
# the benchmarks' display, and every figure is printed as the median of its
# rounds for both, with the size of each build installed.
#   bench/compare.sh [--start-up] BEFORE_BUILD AFTER_BUILD [ROUNDS]
# --start-up times the start alone (qv_bench --start-up), in more rounds.
# The builds are Release builds of the program (as run.sh makes them:
# -DCMAKE_BUILD_TYPE=Release -DQV_TEST_ONLY=program); both are measured by
# one benchmark, AFTER_BUILD's (BEFORE_BUILD's when AFTER_BUILD has none).
# Exits non-zero when a run failed; its figures then say FAILED.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/bench_lib.sh"
what=--quick
if [ "${1:-}" = "--start-up" ]; then
    what=--start-up
    shift
fi
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
rounds=${3:-3}
status=0
bench="$after/bench/program/qv_bench"
[ -x "$bench" ] || bench="$before/bench/program/qv_bench"

make_bench_scratch
start_bench_display

print_machine

# One run of one build's benchmark: its figure lines, "name<TAB>value".
run() {
    local build=$1 tag=$2
    shift 2
    if ! QV_QUORVEX="$build/src/quorvex-testing" QV_LAUNCHER="$build/src/tclsh.exe" \
        timeout 900 "$bench" "$what" "$@" >"$work/out" 2>"$work/err"; then
        status=1
        echo "a run of $tag $* FAILED:" >&2
        grep FAILED "$work/out" >&2 || tail -n 5 "$work/err" >&2
    fi
    # Figure lines: the name, the value, the unit, "target", ...
    python3 - "$tag" "${1:-headless}" "$work/out" >>"$work/figures" <<'PY'
import re, sys
tag, mode, path = sys.argv[1:]
for line in open(path):
    m = re.match(r"^(.*?\S)\s+(-?[0-9]+\.[0-9]+) (\S*)\s+target ", line)
    if m and "FAILED" not in line:
        print("%s\t%s\t%s\t%s" % (mode, m.group(1), tag, m.group(2)))
PY
}

for round in $(seq 1 "$rounds"); do
    order=(before after)
    [ $((round % 2)) -eq 0 ] && order=(after before)
    for tag in "${order[@]}"; do
        build=$before
        [ "$tag" = after ] && build=$after
        echo "... round $round: $tag, headless" >&2
        run "$build" "$tag"
        echo "... round $round: $tag, sdl" >&2
        run "$build" "$tag" --sdl
    done
done

echo "== medians of $rounds rounds: before ($before) | after ($after)"
python3 - "$work/figures" <<'PY'
import statistics, sys
rows = {}
order = []
for line in open(sys.argv[1]):
    mode, name, tag, value = line.rstrip("\n").split("\t")
    key = (mode, name)
    if key not in rows:
        rows[key] = {"before": [], "after": []}
        order.append(key)
    rows[key][tag].append(float(value))
for mode, name in order:
    r = rows[(mode, name)]
    cell = lambda v: "%10.2f (%s)" % (statistics.median(v), ", ".join("%.1f" % x for x in v)) if v else "%10s" % "none"
    print("%-8s %-58s %s | %s" % (mode, name, cell(r["before"]), cell(r["after"])))
PY
echo

echo "== installed size (cmake --install into a scratch folder)"
for tag in before after; do
    build=$before
    [ "$tag" = after ] && build=$after
    DESTDIR="$work/install-$tag" cmake --install "$build" --prefix /usr >/dev/null
    total=$(du -sb "$work/install-$tag" | cut -f1)
    program=$(find "$work/install-$tag" -name quorvex -type f -printf '%s\n' | head -n1)
    module=$(find "$work/install-$tag" -name 'quorvex-sdl.so' -printf '%s\n' | head -n1)
    echo "$tag: $total bytes in all; the program $program bytes, its driver module $module bytes"
done
exit $status
