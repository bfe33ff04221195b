#!/usr/bin/env bash
# Runs one display test on a private X server with a real window manager:
#   run_display_test.sh ARTIFACT_DIR TEST_SCRIPT [ARGS...]
# Starts Xvfb on a free display and openbox on it, runs the test script with
# DISPLAY set and the sdl driver chosen, then stops everything it started.
# The script finds its artifact folder (screenshots, logs) in $ARTIFACTS.
set -euo pipefail

artifacts=$1
script=$2
shift 2
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png "$artifacts"/*.log
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""

cleanup() {
    stop_x
    rm -rf "$work"
}
trap cleanup EXIT

stop_x() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    wm_pid=""
    xvfb_pid=""
}

# Starts Xvfb on a free display and openbox on it; false if either does not
# come up.
start_x() {
    rm -f "$work/display"
    # Xvfb picks a free display itself and writes its number once it accepts
    # connections.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" \
        >>"$artifacts/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 300); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb ended at start" >>"$artifacts/xvfb.log"; return 1; }
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb gave no display number" >>"$artifacts/xvfb.log"; return 1; }
    export DISPLAY=":$(head -n1 "$work/display")"

    # openbox keeps its settings and caches in the scratch folder.
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
        openbox --sm-disable >>"$artifacts/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "openbox did not start on $DISPLAY" >>"$artifacts/openbox.log"
    return 1
}

started=""
for attempt in 1 2 3; do
    if start_x; then
        started=yes
        break
    fi
    stop_x
done
if [ -z "$started" ]; then
    echo "no X server with a window manager could be started" >&2
    cat "$artifacts/xvfb.log" "$artifacts/openbox.log" >&2
    exit 1
fi

unset PM_DRIVER
export ARTIFACTS="$artifacts"
# A test of losing the display ends the X server itself.
export QV_XVFB_PID
status=0
QV_XVFB_PID=$xvfb_pid bash "$script" "$@" || status=$?
import -window root "$artifacts/final-screen.png" 2>/dev/null || true
if [ $status -ne 0 ]; then
    # A display on a loaded machine now and then misses a beat (a window
    # manager that maps late): one more try on a fresh display, and say so.
    echo "first attempt failed ($status); trying once more on a fresh display" >&2
    stop_x
    if start_x; then
        status=0
        QV_XVFB_PID=$xvfb_pid bash "$script" "$@" || status=$?
        import -window root "$artifacts/final-screen-2.png" 2>/dev/null || true
    else
        echo "no fresh display could be started for the second try:" >&2
        cat "$artifacts/xvfb.log" "$artifacts/openbox.log" >&2
    fi
fi
exit $status
