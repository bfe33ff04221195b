# Under a Wayland compositor the program is a Wayland client of its own: it
# starts with no X server to fall back on, answers a typed line, pastes from
# and copies to the desktop's clipboard, and asks before it closes. The
# clipboard keys go through weston's own keyboard (xdotool typing into its
# window), as Wayland takes a selection only from a client that has an input
# event to show for it.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"
source "$(dirname "$0")/../wayland_lib.sh"

command -v wl-copy >/dev/null || fail "wl-clipboard is not installed"
start_weston --width=1000 --height=700
# On the clipboard before the program starts: weston offers it to the program
# once it has the keyboard.
# A copy made before weston's shell is up on a busy machine may not take:
# copied again until the desktop's clipboard holds it.
wl-copy -- "from the desktop" || fail "wl-copy could not set the clipboard"
desktop_has_copy() {
    output_is 'from the desktop' timeout 5 wl-paste --no-newline && return 0
    wl-copy -- "from the desktop"
    return 1
}
retry_until 30 "the desktop's clipboard never held what wl-copy put there" desktop_has_copy
QV_WITHOUT_X=1 start_quorvex
wait_pane '% '
# SDL loads its Wayland cursor library only for a Wayland display.
grep -q "libwayland-cursor" /proc/"$QV_PID"/maps ||
    fail "the program has not loaded SDL's Wayland libraries"

remote type 'puts "over wayland [expr {6*7}]"' >/dev/null
remote key enter tap >/dev/null
wait_pane $'\nover wayland 42\n'

# weston's window has the X keyboard, and weston gives it to the program,
# which it activated when the program mapped its frame.
weston_window() {
    WID=$(xdotool search --class weston 2>/dev/null | head -n1)
    [ -n "$WID" ] && return 0
    named_windows
    return 1
}
retry_until 30 "weston has no X window" weston_window
activate_demo
entry=$(child_of_class '#6')
# Ctrl+V until the offer has reached the program (a paste before it gives
# nothing, and the field is emptied for the next try).
pasted() {
    xdotool key ctrl+a BackSpace ctrl+v
    output_is 'from the desktop' remote text "$entry"
}
retry_until 30 "Ctrl+V never pasted the desktop's clipboard" pasted
xdotool key ctrl+a
xdotool type --delay 40 -- "from quorvex"
retry_until 30 "the field never held what was typed" output_is 'from quorvex' remote text "$entry"
xdotool key ctrl+a ctrl+c
retry_until 30 "Ctrl+C did not put the field's text on the desktop's clipboard" \
    output_is 'from quorvex' wl-paste --no-newline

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
