# The demo's frame appears on the desktop with its title and the pixels the
# window system painted: its menu bar, three colour boxes below it, a
# multi-line control and an entry field.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo window"
find_window "Demo window"
wait_wm_state Normal
wait_pixel 50 70 '#D02020'
wait_pixel 130 70 '#20A040'
wait_pixel 210 70 '#2040D0'
# The background between the boxes.
wait_pixel 90 70 '#F0F0E8'
shot demo-window
xprop -id "$WID" _NET_WM_NAME | grep -q '"Demo window"' || fail "title is not set"
