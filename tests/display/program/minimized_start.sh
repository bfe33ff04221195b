# "-c" starts the program minimised: the window manager shows its frame as
# iconic, and the interpreter runs all the same.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex -c
find_window "$TITLE"
wait_wm_state Iconic
xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN ||
    fail "the window manager does not show it as minimised"
shot minimized
wait_pane '% '
[ "$(wm_state "$WID")" = Iconic ] || fail "the window did not stay minimised"
