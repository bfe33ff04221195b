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
first=""
deadline=$((SECONDS + 30))
until [ -n "$first" ] && [ "$first" != "#F0F0E8" ]; do
    [ $SECONDS -lt $deadline ] || fail "the busy window's strip never appeared"
    first=$(window_pixel 300 92 || true)
    sleep 0.1
done
deadline=$((SECONDS + 30))
until [ "$(window_pixel 300 92 || true)" != "$first" ]; do
    [ $SECONDS -lt $deadline ] || fail "the busy window's strip stopped changing"
    sleep 0.2
done
shot busy-window

xdotool type --delay 50 'still here'
xdotool key Return
wait_log '^LINE still here$'
