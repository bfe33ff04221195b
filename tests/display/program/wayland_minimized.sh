# Under a Wayland compositor -c starts the program minimised as far as the
# protocol allows: its frame is mapped (so the desktop lists it) and at once
# asked to be minimised. It carries the desktop entry's name as its app id,
# by which the desktop finds its icon. What the program asks of weston is
# read from weston's own protocol log.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

command -v weston >/dev/null || fail "weston is not installed"
command -v weston-debug >/dev/null || fail "weston-debug is not installed"
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
debug_pid=""
cleanup() {
    stop_quorvex
    [ -n "$debug_pid" ] && kill "$debug_pid" 2>/dev/null || true
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket=qv-wayland --width=1000 \
    --height=700 --idle-time=0 --no-config --debug >"$ARTIFACTS/weston.log" 2>&1 &
weston_pid=$!
weston_listens() {
    [ -S "$runtime/qv-wayland" ] && return 0
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start"
    tail -n 3 "$ARTIFACTS/weston.log"
    return 1
}
retry_until 60 "weston never listened" weston_listens

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=qv-wayland
protocol="$ARTIFACTS/protocol.log"
weston-debug proto >"$protocol" 2>&1 &
debug_pid=$!
logging() {
    grep -q "weston_debug_v1" "$protocol" && return 0
    kill -0 "$debug_pid" 2>/dev/null || fail "weston-debug ended at start"
    tail -n 3 "$protocol"
    return 1
}
retry_until 30 "weston never logged its protocol" logging

QV_WITHOUT_X=1 start_quorvex -c
wait_pane '% ' # the interpreter runs all the same
asked() {
    grep -E "xdg_toplevel@[0-9]+\.$1" "$protocol" || { grep -c . "$protocol"; return 1; }
}
retry_until 30 "the frame was never given its title" asked 'set_title\("Quorvex/2 1.0"\)'
retry_until 30 "the frame was never given the desktop entry's app id" asked \
    'set_app_id\("quorvex"\)'
retry_until 30 "the frame was never asked to be minimised" asked 'set_minimized\(\)'
shot minimized
