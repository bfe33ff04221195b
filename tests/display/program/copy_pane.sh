# Text selected in the output pane (a click gives it the focus, Ctrl+A
# selects everything) goes to the desktop's clipboard with Ctrl+Ins, where
# xclip reads it.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
type_line 'puts "copy me: ünïcode ✓"'
wait_pane $'\ncopy me: ünïcode ✓\n'

# A click in the upper part of the window's inside lands in the pane (the
# menu bar is a line at the top, the entry field a line at the bottom).
read -r _ _ w h < <(inside_geometry "$WID")
pane=$(child_of_class '#10')
deadline=$((SECONDS + 30))
until [ "$(focus_hwnd)" = "$pane" ]; do
    [ $SECONDS -lt $deadline ] || fail "a click did not give the pane the focus"
    xdotool mousemove --window "$WID" $((w / 2)) $((h / 3)) click 1
    sleep 0.3
done
xdotool key ctrl+a
xdotool key ctrl+Insert

want=$(pane_text)
deadline=$((SECONDS + 30))
while :; do
    got=$(xclip -o -selection clipboard 2>/dev/null | tr -d "\r" || true)
    # Line ends aside (CR LF in the pane), the pane's whole text it is.
    [ "$got" = "${want%$'\n'}" ] || [ "$got" = "$want" ] && break
    [ $SECONDS -lt $deadline ] || fail "xclip reads '$got', the pane shows '$want'"
    sleep 0.2
done
[[ $got == *"copy me: ünïcode ✓"* ]] || fail "the clipboard lacks the line: '$got'"
