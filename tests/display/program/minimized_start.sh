# "-c" starts the program minimised: the window manager shows its frame as
# iconic, and the interpreter runs all the same.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex -c
find_window "$TITLE"
wait_wm_state Iconic
# The window manager sets its own state after WM_STATE: wait for it too.
retry_until 30 "the window manager never showed it as minimised" \
    output_has _NET_WM_STATE_HIDDEN xprop -id "$WID" _NET_WM_STATE
shot minimized
wait_pane '% '
[ "$(wm_state "$WID")" = Iconic ] || fail "the window did not stay minimised"
