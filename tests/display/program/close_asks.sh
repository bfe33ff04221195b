# Alt+F4 asks "Really want to close Quorvex ?": N keeps the program and its
# interpreter running; asked again, Y ends it with status 1 and ends the
# interpreter too.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
type_line 'pid'
wait_pane $'% pid\n'
# Sets tcl_pid to the number on the line after the command; the pane is
# printed.
pid_told() {
    local pane
    pane=$(pane_text)
    printf '%s\n' "$pane"
    tcl_pid=$(grep -A1 -x '% pid' <<<"$pane" | sed -n 2p | grep -Ex '[0-9]+')
}
tcl_pid=""
retry_until 30 "the interpreter never told its pid" pid_told
kill -0 "$tcl_pid" || fail "no process $tcl_pid"
started=$(descendants "$QV_PID")
[ -n "$started" ] || fail "the program has no child processes"

ask() {
    find_window "$TITLE"
    activate_demo
    xdotool key alt+F4
    wait_box "Really want to close Quorvex ?"
    # The box has the keyboard once the window manager gives it focus.
    retry_until 30 "the message box never got the keyboard from the frame ($WID)" \
        output_is_not "$WID" focused_window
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
retry_until 60 "Y did not end the program" ended "$QV_PID"
status=0
wait "$QV_PID" || status=$?
QV_PID=""
[ "$status" -eq 1 ] || fail "the program ended with status $status, not 1"
# shellcheck disable=SC2086 # one process id a word
retry_until 60 "processes the program started outlived it" ended $started
