# Shared steps of the display tests, sourced by the scripts in cases/.
# Needs DISPLAY and ARTIFACTS (from run_display_test.sh) and QV_DEMO (the
# demo program). Every wait polls with a generous deadline (retry_until).

LOG="$ARTIFACTS/demo.log"
DEMO_PID=""
WID=""
# What the last check run by retry_until printed.
SEEN="$ARTIFACTS/last-seen.txt"
# The test's own error output, kept so that a check whose output
# retry_until captures can still fail out loud.
exec {TEST_ERR}>&2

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
    exec 2>&"$TEST_ERR"
    echo "FAILED: $*" >&2
    shot failure 2>/dev/null || true
    echo "--- demo log ---" >&2
    cat "$LOG" >&2 2>/dev/null || true
    exit 1
}

# retry_until SECONDS DESCRIPTION COMMAND [ARGS...]
# Runs the command in this shell (so that it may set variables) until it
# succeeds, and fails with the description and what the command printed
# last once SECONDS have passed. A command that can tell early that its
# state will never come (the program ended) calls fail itself.
retry_until() {
    local seconds=$1 what=$2 seen
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >"$SEEN" 2>&1; do
        if [ $SECONDS -ge $deadline ]; then
            seen=$(cat "$SEEN" 2>/dev/null || true)
            case $seen in
            *$'\n'*) fail "$what within ${seconds}s; last seen:"$'\n'"$seen" ;;
            *) fail "$what within ${seconds}s; last seen: '$seen'" ;;
            esac
        fi
        sleep 0.1
    done
}

# Checks for retry_until: each prints what it saw and succeeds when that is
# what is wanted.

# The output of COMMAND [ARGS...] is exactly $1.
output_is() {
    local want=$1 got
    shift
    got=$("$@")
    printf '%s\n' "$got"
    [ "$got" = "$want" ]
}

# The output of COMMAND [ARGS...] is anything but $1.
output_is_not() {
    local unwanted=$1 got
    shift
    got=$("$@")
    printf '%s\n' "$got"
    [ "$got" != "$unwanted" ]
}

# The output of COMMAND [ARGS...] contains the fixed string $1.
output_has() {
    local want=$1 got
    shift
    got=$("$@")
    printf '%s\n' "$got"
    [[ $got == *"$want"* ]]
}

# None of the processes $@ runs any more (one that ended but was not yet
# waited for counts as ended); those still running are printed.
ended() {
    local p running=""
    for p in "$@"; do
        kill -0 "$p" 2>/dev/null || continue
        ps -o stat= -p "$p" | grep -q Z && continue
        ps -o pid=,stat=,args= -p "$p"
        running=yes
    done
    [ -z "$running" ]
}

# The window that has the X keyboard focus.
focused_window() {
    xdotool getwindowfocus
}

# The X windows that have a name, one "ID NAME" a line.
named_windows() {
    local w
    for w in $(xdotool search --name . 2>/dev/null); do
        echo "$w $(xdotool getwindowname "$w" 2>/dev/null)"
    done
}

# Starts the demo with the given arguments, its events going to $LOG.
start_demo() {
    : >"$LOG"
    "$QV_DEMO" "$@" >"$LOG" 2>"$ARTIFACTS/demo.err" &
    DEMO_PID=$!
    wait_log '^READY$'
}

# A line of the log matches the extended regular expression $1; otherwise
# the last lines of the log are printed.
log_has() {
    grep -Eq -- "$1" "$LOG" && return 0
    if [ -n "$DEMO_PID" ] && ! kill -0 "$DEMO_PID" 2>/dev/null &&
        ! grep -Eq -- "$1" "$LOG"; then
        fail "the demo ended before logging /$1/"
    fi
    tail -n 5 "$LOG"
    return 1
}

# Waits until a line of the log matches the extended regular expression.
wait_log() {
    local pattern=$1 seconds=${2:-30}
    retry_until "$seconds" "no log line /$pattern/" log_has "$pattern"
}

# Sets WID to the X window whose title is exactly $1; otherwise the named
# windows are printed.
window_titled() {
    WID=$(xdotool search --name "^${1}\$" 2>/dev/null | head -n1)
    [ -n "$WID" ] && return 0
    named_windows
    return 1
}

# Sets WID to the X window whose title is exactly $1.
find_window() {
    retry_until 30 "no window titled '$1'" window_titled "$1"
}

wm_state() {
    xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'
}

# The map state of X window $1: IsViewable, IsUnMapped or IsUnviewable.
map_state() {
    xwininfo -id "$1" | sed -n 's/.*Map State: *//p'
}

wait_wm_state() {
    retry_until 30 "WM_STATE of $WID never became '$1'" output_is "$1" wm_state "$WID"
}

# The window $WID has the keyboard focus; otherwise the focused window is
# printed and $WID asked for again.
demo_focused() {
    output_is "$WID" focused_window && return 0
    xdotool windowactivate "$WID" >/dev/null 2>&1
    return 1
}

# Gives the demo's window the keyboard, through the window manager.
activate_demo() {
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowactivate "$WID"
    retry_until 30 "the keyboard focus never went to window $WID" demo_focused
}

# The colour of a pixel of the window's inside, as "#RRGGBB".
window_pixel() {
    local file="$ARTIFACTS/probe.png"
    import -window "$WID" "$file" 2>/dev/null || return 1
    convert "$file" -crop "1x1+$1+$2" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}

# Waits until the pixel at ($1, $2) of the window has the colour $3 ("#RRGGBB").
wait_pixel() {
    retry_until 30 "pixel ($1,$2) of $WID never became '$3'" output_is "$3" window_pixel "$1" "$2"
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

# The window manager's frame around X window $1, title bar included; the
# window itself when it has none.
wm_frame() {
    local frame
    frame=$(xwininfo -id "$1" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    echo "${frame:-$1}"
}

# settled_picture FILE IMPORT_ARGS...
# Takes pictures into FILE with import IMPORT_ARGS... until one is the same
# as the one before: what it shows has finished painting.
settled_picture() {
    local file=$1
    shift
    last_picture_sum=""
    retry_until 30 "the picture (import $*) kept changing" picture_as_before "$file" "$@"
}

# A check for settled_picture: the picture's checksum is printed.
picture_as_before() {
    local file=$1 sum
    shift
    import "$@" "$file" || return 1
    sum=$(md5sum <"$file")
    echo "$sum"
    [ "$sum" = "$last_picture_sum" ] && return 0
    last_picture_sum=$sum
    return 1
}

# At least $2 lines of the log match the pattern $1; the count is printed.
log_count_at_least() {
    local count
    count=$(grep -Ec -- "$1" "$LOG")
    echo "$count lines"
    [ "$count" -ge "$2" ]
}

# Waits until at least $2 lines of the log match the pattern $1.
wait_count() {
    retry_until 30 "fewer than $2 log lines /$1/" log_count_at_least "$1" "$2"
}

# Sets POPUP to a shown window of the demo other than $WID; otherwise the
# demo's shown windows are printed.
popup_shown() {
    local shown
    shown=$(xdotool search --onlyvisible --pid "$DEMO_PID" 2>/dev/null)
    POPUP=$(grep -vx "$WID" <<<"$shown" | head -n1)
    [ -n "$POPUP" ] && return 0
    echo "shown windows of the demo: ${shown:-none}"
    return 1
}

# Sets POPUP to a shown window of the program other than $WID (a pull-down).
find_popup() {
    retry_until 30 "no pull-down appeared" popup_shown
}
