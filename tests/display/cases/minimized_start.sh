# A window minimised before it was ever shown is iconic on the desktop (so
# a taskbar can offer it), and restoring it there shows it normally.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --minimized --title "Demo minimized"
find_window "Demo minimized"
wait_wm_state Iconic
# The window manager sets its own state after WM_STATE: wait for it too.
retry_until 30 "the window manager never showed it as minimised" \
    output_has _NET_WM_STATE_HIDDEN xprop -id "$WID" _NET_WM_STATE
shot minimized-start
if grep -q '^STATE restored' "$LOG"; then
    fail "the window was restored before anyone asked"
fi

# What a taskbar does to restore it.
xdotool windowactivate "$WID" >/dev/null 2>&1 || true
wait_wm_state Normal
wait_log '^STATE restored$'
wait_pixel 50 70 '#D02020'
shot minimized-restored
