# weston for the display tests of the program under Wayland, sourced after
# program_lib.sh. It runs nested in the test's X server (its headless backend
# offers no seat, on which SDL 2.26 stops), with a private runtime folder.
WESTON_RUNTIME=""
weston_pid=""

# Starts weston with the given extra arguments and points the program at it.
start_weston() {
    command -v weston >/dev/null || fail "weston is not installed"
    WESTON_RUNTIME=$(mktemp -d)
    chmod 700 "$WESTON_RUNTIME"
    XDG_RUNTIME_DIR=$WESTON_RUNTIME weston --backend=x11-backend.so --socket=qv-wayland \
        --idle-time=0 --no-config "$@" >"$ARTIFACTS/weston.log" 2>&1 &
    weston_pid=$!
    retry_until 60 "weston never listened" weston_listens
    export XDG_RUNTIME_DIR=$WESTON_RUNTIME WAYLAND_DISPLAY=qv-wayland
}

weston_listens() {
    [ -S "$WESTON_RUNTIME/qv-wayland" ] && return 0
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start"
    tail -n 3 "$ARTIFACTS/weston.log"
    return 1
}

# Ends the program, then weston.
stop_weston() {
    stop_quorvex
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    [ -n "$WESTON_RUNTIME" ] && rm -rf "$WESTON_RUNTIME"
}
trap stop_weston EXIT
