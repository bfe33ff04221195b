# The demo's window appears on the desktop with its title and the pixels the
# window system painted: three colour boxes at the top of its inside.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo window"
find_window "Demo window"
wait_wm_state Normal
wait_pixel 50 50 '#D02020'
wait_pixel 130 50 '#20A040'
wait_pixel 210 50 '#2040D0'
# The background between the boxes.
wait_pixel 90 50 '#F0F0E8'
shot demo-window
xprop -id "$WID" _NET_WM_NAME | grep -q '"Demo window"' || fail "title is not set"
