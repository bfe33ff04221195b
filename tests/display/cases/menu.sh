# The frame's menu bar opens its pull-down as a window of its own, placed on
# the screen below the bar, with the mouse and with the keyboard; choosing
# an item reaches the client as WM_COMMAND.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo menu"
find_window "Demo menu"
activate_demo
wait_log '^FOCUS gained$'
wait_pixel 50 70 '#D02020'

# "File" is the first item of the bar at the top of the inside.
xdotool mousemove --window "$WID" 20 10 click 1
find_popup
info=$(xwininfo -id "$POPUP")
echo "$info" | grep -q 'Override Redirect State: yes' || fail "the pull-down is managed"
read -r fx fy _ _ < <(inside_geometry "$WID")
read -r px py _ _ < <(inside_geometry "$POPUP")
[ "$px" -ge "$fx" ] && [ "$py" -gt "$fy" ] && [ "$py" -lt $((fy + 60)) ] ||
    fail "the pull-down is at $px,$py, the frame's inside at $fx,$fy"
shot menu-open
# Its first item is "Say hello".
xdotool mousemove --window "$POPUP" 30 12 click 1
wait_count '^COMMAND 101$' 1
retry_until 30 "the pull-down stayed open" output_is_not IsViewable map_state "$POPUP"

# Alt+F opens the same pull-down, S chooses "Say hello".
xdotool key alt+f
find_popup
xdotool key s
wait_count '^COMMAND 101$' 2
