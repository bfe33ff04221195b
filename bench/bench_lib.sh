# What run.sh and compare.sh share, sourced by both: a scratch folder, the
# machine's description, and the benchmarks' display.

# A scratch folder in $work, removed when the script exits, with the
# display's processes if it started them.
make_bench_scratch() {
    work=$(mktemp -d)
    xvfb=""
    wm=""
    trap remove_bench_scratch EXIT
}

remove_bench_scratch() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}

# What the figures were measured on.
print_machine() {
    echo "== machine"
    echo "$(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB, $(uname -sr)"
    grep -m1 'model name' /proc/cpuinfo || true
    echo
}

# The benchmarks' display: Xvfb with a 4K screen and openbox, started in
# $work, its number exported in DISPLAY.
start_bench_display() {
    local waited
    # Xvfb picks a free display and writes its number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    waited=0
    until [ -s "$work/display" ]; do
        if ! kill -0 "$xvfb" 2>/dev/null || [ $waited -ge 300 ]; then
            echo "Xvfb did not start FAILED:"; cat "$work/xvfb.log"; exit 1
        fi
        sleep 0.1; waited=$((waited + 1))
    done
    export DISPLAY=":$(head -n1 "$work/display")"
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    waited=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ! kill -0 "$wm" 2>/dev/null || [ $waited -ge 300 ]; then
            echo "openbox did not start FAILED:"; cat "$work/openbox.log"; exit 1
        fi
        sleep 0.1; waited=$((waited + 1))
    done
}
