# A resize made by the window manager reaches the window system as a new
# size, and the window is painted at that size.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo resize"
find_window "Demo resize"
wait_wm_state Normal
wait_pixel 50 70 '#D02020'

xdotool windowsize "$WID" 640 420
wait_log '^SIZE 640 420$'
# The newly exposed corner is painted, and the boxes still hang from the top.
wait_pixel 630 410 '#F0F0E8'
wait_pixel 50 70 '#D02020'
shot wm-resized
