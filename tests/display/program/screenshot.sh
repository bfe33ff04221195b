# A few commands for the README's picture: accented text, arithmetic, the
# interpreter's version and a loop, all typed on the desktop's keyboard. The
# picture of the window with its decoration is left in the artifacts as
# readme-picture.png.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex

type_line 'set greeting "héllo wörld"'
wait_pane $'\nhéllo wörld\n'
type_line 'puts $greeting'
wait_pane $'% puts $greeting\nhéllo wörld\n'
type_line 'expr {6*7}'
wait_pane $'expr {6*7}\n42\n'
type_line 'info patchlevel'
wait_pane "info patchlevel"$'\n'"$(echo 'puts [info patchlevel]' | tclsh)"$'\n'
type_line 'foreach n {1 2 3} {puts "line $n: [string repeat * $n]"}'
wait_pane $'line 1: *\nline 2: **\nline 3: ***\n% '

# The window manager's frame around the program's window, title bar included.
frame=$(wm_frame "$WID")
# The last prompt is painted once the pane shows it; wait for a quiet screen.
settled_picture "$ARTIFACTS/readme-picture.png" -window "$frame"
[ -s "$ARTIFACTS/readme-picture.png" ] || fail "no picture taken"
