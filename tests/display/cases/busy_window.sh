# A window repainting as fast as it can keeps the screen moving and the
# keyboard working: presents coalesce into frames at a bounded rate instead
# of piling up.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --flood --title "Demo busy"
find_window "Demo busy"
activate_demo
wait_log '^FOCUS gained$'

# The strip right of the boxes (below the menu bar, 60 to 80 pixels down the
# client) changes colour with every message handled.
strip_shown() {
    first=$(window_pixel 300 92)
    echo "$first"
    [ -n "$first" ] && [ "$first" != "#F0F0E8" ]
}
first=""
retry_until 30 "the busy window's strip never appeared" strip_shown
retry_until 30 "the busy window's strip stopped changing" output_is_not "$first" window_pixel 300 92
shot busy-window

xdotool type --delay 50 'still here'
xdotool key Return
wait_log '^LINE still here$'
