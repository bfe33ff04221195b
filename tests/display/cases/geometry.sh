# The window system places the inside of a host window in screen
# coordinates; the desktop's own moves come back as moved().
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_probe
probe_do create frame 100 100 400 300 0 0 Probe geometry
probe_do fill 1 20A040
probe_do state 1 normal
find_window "Probe geometry"
wait_wm_state Normal
wait_pixel 20 20 '#20A040'

probe_do geometry 1 300 250 500 350
probe_do fill 1 2040D0
retry_until 30 "the inside never went to 300 250 500 350" \
    output_is "300 250 500 350" inside_geometry "$WID"
wait_pixel 490 340 '#2040D0'

# Moved by the window manager: reported with the inside's new place.
xdotool windowmove "$WID" 150 120
wait_log '^MOVED 1 [0-9]+ [0-9]+ 500 350$'
read -r x y w h < <(inside_geometry "$WID")
wait_log "^MOVED 1 $x $y 500 350\$"
grep -q '^MOVED 1 300 250 500 350$' "$LOG" && fail "the requested geometry was echoed"
shot geometry
