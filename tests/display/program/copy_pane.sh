# Text selected in the output pane (a click gives it the focus, Ctrl+A
# selects everything) goes to the desktop's clipboard with Ctrl+Ins, where
# xclip reads it.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
type_line 'puts "copy me: ünïcode ✓"'
wait_pane $'\ncopy me: ünïcode ✓\n'

click_pane
xdotool key ctrl+a
xdotool key ctrl+Insert

want=$(pane_text)
# The clipboard holds the pane's whole text, line ends aside (CR LF in the
# pane); it is printed.
clipboard_has_pane() {
    got=$(xclip -o -selection clipboard | tr -d "\r")
    printf '%s\n' "$got"
    [ "$got" = "${want%$'\n'}" ] || [ "$got" = "$want" ]
}
retry_until 30 "xclip never read the pane's text '$want'" clipboard_has_pane
[[ $got == *"copy me: ünïcode ✓"* ]] || fail "the clipboard lacks the line: '$got'"
