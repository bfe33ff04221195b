# Colour as a user sees it: a result, a line on stderr and an error in a
# session typed on the desktop's keyboard. The pane shows red where the
# error and the stderr line are (and the result stays as it was); a click on
# the error opens its errorInfo. The picture of the window with the box open
# is left in the artifacts as readme-colours.png, the screen before it as
# colours.png.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
pane=$(child_of_class "#10")

type_line 'expr {6*7}'
wait_pane $'\n42\n% '
type_line 'puts stderr "careful: this went to stderr"'
wait_pane $'to stderr\n% '
type_line 'proc check {n} {if {$n > 2} {error "$n is too big"}}'
wait_pane $'{error "$n is too big"}}\n% '
type_line 'check 5'
wait_pane $'\n5 is too big\n% '
text_before=$(remote text "$pane")

# Where the pane is on the screen: its place in the frame (measured from the
# frame's lower edge) and the X window's.
geometry() {
    read -r _ _ _ _ px py pcx pcy < <(remote children "$(frame_hwnd)" | awk -v p="$pane" '$1 == p')
    wx=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {print $4}')
    wy=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')
    wh=$(xwininfo -id "$WID" | awk '/Height:/ {print $2}')
    crop="${pcx}x${pcy}+$((wx + px))+$((wy + wh - py - pcy))"
    echo "pane at $crop"
}
geometry

# Red in the pane: the error's colour (in the light, or in the dark should
# the desktop ask for it), where its letters and its underline are. Its
# bounds on the screen are printed; the lowest red is the error's underline.
red_bounds() {
    import -window root "$ARTIFACTS/colours.png" || return 1
    convert "$ARTIFACTS/colours.png" -crop "$crop" +repage -fuzz 8% \
        -fill '#00FF00' -opaque '#B3001B' -opaque '#FF7B72' -fuzz 0 \
        -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' \
        "$ARTIFACTS/colours-red.png" || return 1
    red=$(convert "$ARTIFACTS/colours-red.png" -format '%[fx:mean*w*h]' info:)
    bounds=$(convert "$ARTIFACTS/colours-red.png" -trim -format '%w %h %X %Y' info:)
    echo "red pixels in the pane: $red, within $bounds"
    awk -v r="$red" 'BEGIN {exit !(r > 150)}'
}
retry_until 30 "no red in the pane" red_bounds
read -r bw bh bx by <<<"$bounds"
# Both red lines: the stderr line and the error, two lines apart or more.
[ "$bh" -ge 20 ] || fail "red only $bh pixels high: not both the stderr line and the error"
# The result is not red: the line "42" holds none (its place is above all
# the red).
[ "${by#+}" -gt 0 ] || fail "red from the pane's first line on"

# A click on the error (just above its underline) opens its errorInfo.
cx=$((wx + px + ${bx#+} + 12))
cy=$((wy + wh - py - pcy + ${by#+} + bh - 6))
xdotool mousemove "$cx" "$cy" click 1
box_window() {
    xdotool search --name '^Quorvex/2: errorInfo$' | head -1
}
retry_until 30 "the click opened no errorInfo" box_window
info_shown() {
    local t
    t=$(remote windows | awk '$NF == "errorInfo" || /Quorvex\/2: errorInfo/ {print $1; exit}')
    [ -n "$t" ] || return 1
    remote children "$t" | awk '$2 == "#10" {print $1; exit}' | while read -r h; do
        remote text "$h"
    done | grep -q 'invoked from within'
}
retry_until 30 "the box does not show the errorInfo" info_shown

# The README's picture: the window in its frame, the box over it.
frame=$(wm_frame "$WID")
fx=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print $4}')
fy=$(xwininfo -id "$frame" | awk '/Absolute upper-left Y/ {print $4}')
fw=$(xwininfo -id "$frame" | awk '/Width:/ {print $2}')
fh=$(xwininfo -id "$frame" | awk '/Height:/ {print $2}')
settled_picture "$ARTIFACTS/readme-colours.png" -window root -crop "${fw}x${fh}+${fx}+${fy}" +repage

# Escape closes it, and the pane is as it was.
xdotool key Escape
box_gone() {
    [ -z "$(box_window)" ]
}
retry_until 30 "Escape did not close the box" box_gone
[ "$(remote text "$pane")" = "$text_before" ] || fail "the pane's text changed"
echo "PASS"
