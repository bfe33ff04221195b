# File, Source... (Alt+F, S) opens the file dialog with its name field
# focused; a full path typed there, in a folder whose name has a blank, is
# sourced by the interpreter and the script's output reaches the pane.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

scripts=$(mktemp -d)
trap 'stop_quorvex; rm -rf "$scripts"' EXIT
mkdir "$scripts/my scripts"
script="$scripts/my scripts/greet.tcl"
cat >"$script" <<'TCL'
foreach n {1 2 3} { puts "sourced line $n" }
puts "from [file tail [info script]]"
TCL

start_quorvex
ready_quorvex

xdotool key alt+f
xdotool key s
wait_box "Source file"
find_window "Source file"
dialog=$WID
retry_until 30 "the file dialog ($dialog) never got the keyboard" output_is "$dialog" focused_window
shot dialog
xdotool type --delay 40 -- "$script"
xdotool key Return
# The Return that closes the dialog sends no line of its own: no echo of an
# empty line (a blank line) comes before or among the script's lines, which
# follow the first prompt on its line.
wait_pane_lines $'sourced line 1\nsourced line 2\nsourced line 3\nfrom greet.tcl'
[[ $(pane_text) == $'% sourced line 1\nsourced line 2\nsourced line 3\nfrom greet.tcl'* ]] ||
    fail "something came between the first prompt and the script's lines"
wait_no_box
shot sourced
