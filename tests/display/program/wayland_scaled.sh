# Under a Wayland compositor that scales its output by 2 the program draws at
# the output's own density: the window system's scale is the compositor's,
# and the session works as at 1x.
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

XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket=qv-wayland --width=620 \
    --height=390 --scale=2 --idle-time=0 --no-config >"$ARTIFACTS/weston.log" 2>&1 &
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
retry_until 30 "the program did not take the compositor's scale" output_is 2 remote scale
remote type 'puts "scaled [expr {6*7}]"' >/dev/null
remote key enter tap >/dev/null
wait_pane $'\nscaled 42\n'
shot scaled
