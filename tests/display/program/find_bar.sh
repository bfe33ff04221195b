# The find bar as a user works it: Ctrl+F over the foot of the pane, typing
# finds as it goes and every match shown is marked, Enter and Shift+Enter
# step through them, the case switch, Escape back to the entry field. The
# picture with the find bar open is left in the artifacts as find-bar.png
# (the screen) and readme-find-bar.png (the window in its frame).
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex

type_line 'proc greet {who} {return "Hello, $who!"}'
wait_pane $'return "Hello, $who!"}\n% '
type_line 'foreach w {world Tcl pane} {puts [greet $w]}'
wait_pane $'Hello, pane!\n% '
type_line 'puts "hello again, in small letters"'
wait_pane $'in small letters\n% '

pane=$(child_of_class "#10")
entry=$(child_of_class "#6")
# The find bar's field: the entry field that is not the program's own.
find_field() {
    remote children "$(frame_hwnd)" | awk -v e="$entry" '$2 == "#6" && $1 != e {print $1; exit}'
}
find_focused() {
    local f
    f=$(find_field)
    [ -n "$f" ] && [ "$(focus_hwnd)" = "$f" ]
}
# The pane's selection, from its first to its last byte.
pane_sel() {
    echo "$(remote send "$pane" 459 1 0) $(remote send "$pane" 459 2 0)" # MLM_QUERYSEL
}
# Where the n-th (1, 2, ...) occurrence of the fixed text $1 begins in the pane.
nth() {
    remote text "$pane" | grep -bo -- "$1" | sed -n "${2}p" | cut -d: -f1
}
selected() {
    local got
    got=$(pane_sel)
    echo "selected: $got, wanted: $1 $(($1 + $2))"
    [ "$got" = "$1 $(($1 + $2))" ]
}

xdotool key ctrl+f
retry_until 30 "Ctrl+F did not open the find bar" find_focused
xdotool type --delay 60 -- 'hello'
# The first is in the definition's echo: Hello, without regard to case.
first=$(nth Hello 1)
retry_until 30 "typing did not select the first match" selected "$first" 5
xdotool key Return
retry_until 30 "Enter did not go on to the next match" selected "$(nth Hello 2)" 5
xdotool key shift+Return
retry_until 30 "Shift+Enter did not go back" selected "$first" 5
xdotool key Return
retry_until 30 "Enter did not go on again" selected "$(nth Hello 2)" 5

# The picture: every match marked, the one found selected.
picture() {
    import -window root "$ARTIFACTS/find-bar.png" || return 1
    # The marks' colour (0xFFE066) is in the pane.
    convert "$ARTIFACTS/find-bar.png" -fill black +opaque '#FFE066' -fill white -opaque '#FFE066' \
        -format '%[fx:mean*w*h]' info: | awk '{print "marked pixels: " $1; exit !($1 > 200)}'
}
retry_until 30 "the matches were not marked" picture
# The README's picture: the window with the desktop's frame around it.
import -window "$(wm_frame "$WID")" "$ARTIFACTS/readme-find-bar.png" || fail "no picture of the window taken"

# With the case switch on, only the small "hello" matches.
xdotool key alt+c
retry_until 30 "the case switch did not find the small hello" selected "$(nth 'hello again' 1)" 5
focus_on_entry() {
    local f
    f=$(focus_hwnd)
    echo "focus on $f, the entry field is $entry; the frame's windows:"
    remote children "$(frame_hwnd)"
    [ "$f" = "$entry" ]
}
xdotool key Escape
retry_until 30 "Escape did not go back to the entry field" focus_on_entry
# Closed, nothing is marked.
unmarked() {
    import -window root "$ARTIFACTS/find-closed.png" || return 1
    convert "$ARTIFACTS/find-closed.png" -fill black +opaque '#FFE066' -fill white -opaque '#FFE066' \
        -format '%[fx:mean*w*h]' info: | awk '{print "marked pixels: " $1; exit !($1 == 0)}'
}
retry_until 30 "marks stayed after the bar closed" unmarked
