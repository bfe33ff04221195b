# Under a Wayland compositor -c starts the program minimised as far as the
# protocol allows: its frame is mapped (so the desktop lists it) and at once
# asked to be minimised. It carries the desktop entry's name as its app id,
# by which the desktop finds its icon. What the program asks of weston is
# read from weston's own protocol log.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"
source "$(dirname "$0")/../wayland_lib.sh"

command -v weston-debug >/dev/null || fail "weston-debug is not installed"
debug_pid=""
cleanup() {
    [ -n "$debug_pid" ] && kill "$debug_pid" 2>/dev/null || true
    stop_weston
}
trap cleanup EXIT
start_weston --width=1000 --height=700 --debug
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
