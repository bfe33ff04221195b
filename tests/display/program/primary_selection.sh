# Selecting text sets the desktop's PRIMARY selection, in the pane and in
# the entry field, with the keyboard and with the mouse, where xclip reads
# it; a middle click in the entry field pastes PRIMARY as Ctrl+V pastes the
# clipboard: its complete lines are sent one by one, the rest stays in the
# field.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
type_line 'puts "from the pane: ünïcode ✓"'
wait_pane $'\nfrom the pane: ünïcode ✓\n'
read -r _ _ w h < <(inside_geometry "$WID")
entry=$(child_of_class '#6')

# PRIMARY holds exactly $1; what it holds is printed.
primary_is() {
    local got
    got=$(xclip -o -selection primary 2>&1 | tr -d '\r') || true
    printf '%s\n' "$got"
    [ "$got" = "$1" ]
}

# The pane, all of it selected with Ctrl+A.
click_pane
xdotool key ctrl+a
want=$(pane_text | tr -d '\r')
retry_until 30 "PRIMARY never held the pane's selected text" primary_is "${want%$'\n'}"

# The entry field: typed text selected with Shift+Home, then with the mouse
# (a drag across the field).
entry_focused() {
    output_is "$entry" focus_hwnd && return 0
    xdotool mousemove --window "$WID" $((w / 2)) $((h - 6)) click 1
    return 1
}
retry_until 30 "a click did not give the entry field the focus" entry_focused
xdotool type --delay 40 -- 'alpha beta'
retry_until 30 "the field never held what was typed" output_is 'alpha beta' remote text "$entry"
xdotool key shift+Home
retry_until 30 "PRIMARY never held the field's selected text" primary_is 'alpha beta'
xdotool key End
xdotool type --delay 40 -- ' gamma'
xdotool mousemove --window "$WID" 3 $((h - 6)) mousedown 1 mousemove --window "$WID" $((w - 3)) $((h - 6)) mouseup 1
retry_until 30 "PRIMARY never held what the mouse selected" primary_is 'alpha beta gamma'

# Another program's PRIMARY, pasted with a middle click: two lines are sent
# and run, the rest stays in the field.
xdotool key ctrl+a BackSpace
printf 'puts "first [expr {2*3}]"\nputs "second [expr {3*4}]"\nset x' |
    xclip -i -selection primary
retry_until 30 "xclip never took PRIMARY" primary_is $'puts "first [expr {2*3}]"\nputs "second [expr {3*4}]"\nset x'
xdotool mousemove --window "$WID" $((w / 2)) $((h - 6)) click 2
wait_pane $'\nfirst 6\n'
wait_pane 'second 12'
retry_until 30 "the rest of PRIMARY did not stay in the field" output_is 'set x' remote text "$entry"
shot pasted
# A single line goes into the field at the caret, as Ctrl+V puts one.
xdotool key ctrl+a BackSpace
printf ' 42' | xclip -i -selection primary
xdotool type --delay 40 -- 'set y'
xdotool mousemove --window "$WID" $((w / 2)) $((h - 6)) click 2
retry_until 30 "a middle click did not paste PRIMARY at the caret" output_is 'set y 42' remote text "$entry"
