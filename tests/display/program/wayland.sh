# Under a Wayland compositor the program is a Wayland client of its own: it
# starts with no X server to fall back on, answers a typed line, and asks
# before it closes. The compositor is weston, nested in the test's X server
# (its headless backend offers no seat, on which SDL 2.26 stops).
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

command -v weston >/dev/null || fail "weston is not installed"
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
cleanup() {
    stop_quorvex
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket=qv-wayland --width=1000 \
    --height=700 --idle-time=0 --no-config >"$ARTIFACTS/weston.log" 2>&1 &
weston_pid=$!
weston_listens() {
    [ -S "$runtime/qv-wayland" ] && return 0
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start"
    tail -n 3 "$ARTIFACTS/weston.log"
    return 1
}
retry_until 60 "weston never listened" weston_listens

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=qv-wayland
QV_WITHOUT_X=1 start_quorvex
wait_pane '% '
grep -q "wayland" /proc/"$QV_PID"/maps || fail "the program has not loaded a Wayland client library"

remote type 'puts "over wayland [expr {6*7}]"' >/dev/null
remote key enter tap >/dev/null
wait_pane $'\nover wayland 42\n'

# The focus window is the box or one of its controls; the focus is printed.
box_focused() {
    local focus
    focus=$(focus_hwnd)
    echo "focus: $focus"
    [ "$focus" = "$BOX" ] || remote children "$BOX" | awk '{print $1}' | grep -qx "$focus"
}

remote key f4 tap alt >/dev/null
wait_box "Really want to close Quorvex ?"
retry_until 30 "the box never got the keyboard" box_focused
remote key y tap >/dev/null
retry_until 60 "Y did not end the program" ended "$QV_PID"
status=0
wait "$QV_PID" || status=$?
QV_PID=""
[ "$status" -eq 1 ] || fail "the program ended with status $status, not 1"
