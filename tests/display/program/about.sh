# File, About Quorvex... (Alt+F, A) opens the About dialog; Return presses
# its OK button and closes it, and the entry field works on.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex

xdotool key alt+f
xdotool key a
wait_box "About"
[[ "$(window_texts "$BOX")" == *OK* ]] || fail "the About dialog has no OK button"
find_window "About"
about=$WID
retry_until 30 "the About dialog ($about) never got the keyboard" output_is "$about" focused_window
shot about
xdotool key Return
wait_no_box

find_window "$TITLE"
activate_demo
type_line 'expr {2+3}'
wait_pane $'expr {2+3}\n5\n'
