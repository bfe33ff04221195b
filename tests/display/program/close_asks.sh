# Alt+F4 asks "Really want to close Quorvex ?": N keeps the program and its
# interpreter running; asked again, Y ends it with status 1 and ends the
# interpreter too.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
type_line 'pid'
wait_pane $'% pid\n'
tcl_pid=""
deadline=$((SECONDS + 30))
until [ -n "$tcl_pid" ]; do
    tcl_pid=$(pane_text | grep -A1 -x '% pid' | sed -n 2p | grep -Ex '[0-9]+' || true)
    [ $SECONDS -lt $deadline ] || fail "the interpreter never told its pid"
    sleep 0.2
done
kill -0 "$tcl_pid" || fail "no process $tcl_pid"
started=$(descendants "$QV_PID")
[ -n "$started" ] || fail "the program has no child processes"

ask() {
    find_window "$TITLE"
    activate_demo
    xdotool key alt+F4
    wait_box "Really want to close Quorvex ?"
    # The box has the keyboard once the window manager gives it focus.
    deadline=$((SECONDS + 30))
    until [ "$(xdotool getwindowfocus 2>/dev/null)" != "$WID" ]; do
        [ $SECONDS -lt $deadline ] || fail "the message box never got the keyboard"
        sleep 0.2
    done
    shot "asked-$1"
}

ask 1
xdotool key n
wait_no_box
kill -0 "$QV_PID" || fail "N ended the program"
kill -0 "$tcl_pid" || fail "N ended the interpreter"
find_window "$TITLE"
activate_demo
type_line 'expr {3*3}'
wait_pane $'expr {3*3}\n9\n'

ask 2
xdotool key y
deadline=$((SECONDS + 60))
while kill -0 "$QV_PID" 2>/dev/null && [ -z "$(ps -o stat= -p "$QV_PID" | grep Z || true)" ]; do
    [ $SECONDS -lt $deadline ] || fail "Y did not end the program"
    sleep 0.2
done
status=0
wait "$QV_PID" || status=$?
QV_PID=""
[ "$status" -eq 1 ] || fail "the program ended with status $status, not 1"
deadline=$((SECONDS + 60))
for p in $started; do
    while kill -0 "$p" 2>/dev/null && [ -z "$(ps -o stat= -p "$p" | grep Z || true)" ]; do
        [ $SECONDS -lt $deadline ] || fail "process $p ($(ps -o args= -p "$p")) outlived the program"
        sleep 0.2
    done
done
