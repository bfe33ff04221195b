# Shared steps of the display tests, sourced by the scripts in cases/.
# Needs DISPLAY and ARTIFACTS (from run_display_test.sh) and QV_DEMO (the
# demo program). Every wait polls with a generous deadline.

LOG="$ARTIFACTS/demo.log"
DEMO_PID=""
WID=""

stop_demo() {
    if [ -n "$DEMO_PID" ] && kill -0 "$DEMO_PID" 2>/dev/null; then
        kill "$DEMO_PID" 2>/dev/null || true
        wait "$DEMO_PID" 2>/dev/null || true
    fi
}
trap stop_demo EXIT

shot() {
    import -window root "$ARTIFACTS/$1.png"
}

fail() {
    echo "FAILED: $*" >&2
    shot failure 2>/dev/null || true
    echo "--- demo log ---" >&2
    cat "$LOG" >&2 2>/dev/null || true
    exit 1
}

# Starts the demo with the given arguments, its events going to $LOG.
start_demo() {
    : >"$LOG"
    "$QV_DEMO" "$@" >"$LOG" 2>"$ARTIFACTS/demo.err" &
    DEMO_PID=$!
    wait_log '^READY$'
}

# Waits until a line of the log matches the extended regular expression.
wait_log() {
    local pattern=$1 seconds=${2:-30}
    local deadline=$((SECONDS + seconds))
    until grep -Eq -- "$pattern" "$LOG"; do
        if [ -n "$DEMO_PID" ] && ! kill -0 "$DEMO_PID" 2>/dev/null &&
            ! grep -Eq -- "$pattern" "$LOG"; then
            fail "the demo ended before logging /$pattern/"
        fi
        [ $SECONDS -lt $deadline ] || fail "no log line /$pattern/ within ${seconds}s"
        sleep 0.1
    done
}

# Sets WID to the X window whose title is exactly $1.
find_window() {
    local title=$1
    local deadline=$((SECONDS + 30))
    WID=""
    while [ -z "$WID" ]; do
        WID=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n1 || true)
        [ -n "$WID" ] && break
        [ $SECONDS -lt $deadline ] || fail "no window titled '$title'"
        sleep 0.1
    done
}

wm_state() {
    xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'
}

wait_wm_state() {
    local want=$1
    local deadline=$((SECONDS + 30))
    until [ "$(wm_state "$WID")" = "$want" ]; do
        [ $SECONDS -lt $deadline ] || fail "WM_STATE of $WID is '$(wm_state "$WID")', not '$want'"
        sleep 0.1
    done
}

# Gives the demo's window the keyboard, through the window manager.
activate_demo() {
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowactivate "$WID"
    local deadline=$((SECONDS + 30))
    until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ]; do
        [ $SECONDS -lt $deadline ] || fail "window $WID never got the keyboard focus"
        xdotool windowactivate "$WID" >/dev/null 2>&1 || true
        sleep 0.2
    done
}

# The colour of a pixel of the window's inside, as "#RRGGBB".
window_pixel() {
    local file="$ARTIFACTS/probe.png"
    import -window "$WID" "$file" 2>/dev/null || return 1
    convert "$file" -crop "1x1+$1+$2" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}

# Waits until the pixel at ($1, $2) of the window has the colour $3 ("#RRGGBB").
wait_pixel() {
    local x=$1 y=$2 want=$3
    local deadline=$((SECONDS + 30)) got=""
    while :; do
        got=$(window_pixel "$x" "$y" || true)
        [ "$got" = "$want" ] && return 0
        [ $SECONDS -lt $deadline ] || fail "pixel ($x,$y) is '$got', not '$want'"
        sleep 0.2
    done
}

# Starts the driver probe; its commands go through a pipe (see probe_do).
start_probe() {
    : >"$LOG"
    local fifo="$ARTIFACTS/probe.in"
    rm -f "$fifo"
    mkfifo "$fifo"
    exec 4<>"$fifo"
    "$QV_PROBE" <"$fifo" >"$LOG" 2>"$ARTIFACTS/probe.err" &
    DEMO_PID=$!
    wait_log '^SCREEN [0-9]+ [0-9]+$'
}

probe_do() {
    echo "$*" >&4
}

# The X window of a host window, found by its title (sets WID).
probe_window() {
    find_window "$1"
}

# Geometry of the window's inside on the screen: "X Y W H".
inside_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

# Waits until at least $2 lines of the log match the pattern $1.
wait_count() {
    local pattern=$1 want=$2
    local deadline=$((SECONDS + 30))
    until [ "$(grep -Ec -- "$pattern" "$LOG" || true)" -ge "$want" ]; do
        [ $SECONDS -lt $deadline ] || fail "fewer than $want log lines /$pattern/"
        sleep 0.1
    done
}

# Sets POPUP to a shown window of the program other than $WID (a pull-down).
find_popup() {
    local deadline=$((SECONDS + 30))
    POPUP=""
    while [ -z "$POPUP" ]; do
        POPUP=$(xdotool search --onlyvisible --pid "$DEMO_PID" 2>/dev/null | grep -vx "$WID" | head -n1 || true)
        [ -n "$POPUP" ] && break
        [ $SECONDS -lt $deadline ] || fail "no pull-down appeared"
        sleep 0.1
    done
}
