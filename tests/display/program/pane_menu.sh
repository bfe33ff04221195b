# The pane's context menu on the desktop: a right click on the pane pops it
# up at the pointer, Copy copies the pane's selection to the desktop's
# clipboard, the Menu key opens it from the keyboard, and the frame's menu
# bar stays as it was. The picture of the open menu is left in the artifacts
# as pane-menu.png.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex

type_line 'puts "select-this-word and more"'
wait_pane $'select-this-word and more\n% '
bar_before=$(remote children "$(frame_hwnd)" | awk '$2 == "#4" {print $3, $5, $6, $7, $8}')

# A double click on the output's first word selects it; then a right click.
pane=$(child_of_class "#10")
# The output line is the pane's second: the pane begins under the menu bar.
xdotool mousemove --window "$WID" 40 57 click --repeat 2 --delay 80 1
selection() {
    local s
    s="$(remote send "$pane" 459 1 0) $(remote send "$pane" 459 2 0)"
    echo "selection $s"
    [ "$s" != "0 0" ] && [ "${s% *}" != "${s#* }" ]
}
retry_until 30 "the double click selected nothing" selection
xdotool mousemove --window "$WID" 60 57 click 3
menu_open() {
    remote windows | awk '$2 == "#4" && $4 ~ /^v/ {found=1} END {exit !found}'
}
menu_closed() {
    ! menu_open
}
retry_until 30 "no menu popped up on the right click" menu_open
picture() {
    import -window root "$ARTIFACTS/pane-menu.png"
}
retry_until 30 "no picture of the menu" picture
xdotool key c
clipboard_has() {
    local got
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    echo "clipboard: $got"
    [ "$got" = "$1" ]
}
retry_until 30 "Copy did not copy the pane's selection" clipboard_has "select"
retry_until 30 "the menu stayed open" menu_closed

# From the keyboard: the Menu key opens it, Escape leaves it.
xdotool key Menu
retry_until 30 "the Menu key opened no menu" menu_open
xdotool key Escape
retry_until 30 "Escape left the menu open" menu_closed
[ "$(remote children "$(frame_hwnd)" | awk '$2 == "#4" {print $3, $5, $6, $7, $8}')" = "$bar_before" ] ||
    fail "the menu bar changed"
