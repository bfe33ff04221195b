# Closing the window through the window manager (WM_DELETE_WINDOW) arrives
# as WM_SYSCOMMAND SC_CLOSE; the demo then closes and ends.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo close"
find_window "Demo close"
activate_demo
wait_log '^FOCUS gained$'

# openbox's own close shortcut: it asks the window to close.
xdotool key alt+F4
wait_log '^SYSCOMMAND SC_CLOSE$'
wait_log '^CLOSE$'
wait_log '^QUIT$'
retry_until 30 "the demo did not end after closing" ended "$DEMO_PID"
wait "$DEMO_PID" || fail "the demo ended with a failure"
DEMO_PID=""
