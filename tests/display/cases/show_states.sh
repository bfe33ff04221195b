# Show states both ways: what the window system asks for happens on the
# desktop without being reported back, and what the user does on the
# desktop is reported once.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_probe
probe_do create frame 100 100 400 300 0 0 Probe states
probe_do fill 1 D02020
probe_do state 1 normal
find_window "Probe states"
wait_wm_state Normal

# Asked for by the program: maximised to the screen, less the decorations.
probe_do state 1 maximized
wait_log '^MOVED 1 [0-9]+ [0-9]+ 1280 [0-9]+$'
retry_until 30 "not maximised" output_has _NET_WM_STATE_MAXIMIZED_HORZ xprop -id "$WID" _NET_WM_STATE
# The new area is white until the program presents there: at once when the
# desktop's exposure came after the frame buffer grew, and the driver asked
# for the picture again (the probe then presents its colour at the new size).
new_area_shown() {
    local pixel
    pixel=$(window_pixel 1200 700) || return 1
    echo "$pixel"
    [ "$pixel" = '#FFFFFF' ] && return 0
    [ "$pixel" = '#D02020' ] && sed -n '/^MOVED 1 [0-9]* [0-9]* 1280 /,$p' "$LOG" | grep -q '^EXPOSED 1$'
}
retry_until 30 "the new area showed neither white nor the picture asked for again" new_area_shown
probe_do fill 1 D02020
wait_pixel 1200 700 '#D02020'
shot maximized

probe_do state 1 normal
wait_log '^MOVED 1 [0-9]+ [0-9]+ 400 300$'
xprop -id "$WID" _NET_WM_STATE | grep -q MAXIMIZED && fail "still maximised"

# Done by the user on the desktop.
xdotool windowminimize "$WID"
wait_wm_state Iconic
wait_log '^STATE 1 minimized$'
xdotool windowactivate "$WID" >/dev/null 2>&1 || true
wait_wm_state Normal
wait_log '^STATE 1 normal$'
wait_pixel 50 50 '#D02020'

# Hidden by the program: unmapped, and not mistaken for a minimise.
probe_do state 1 hidden
retry_until 30 "not hidden" output_is IsUnMapped map_state "$WID"
probe_do state 1 normal
wait_wm_state Normal
wait_pixel 50 50 '#D02020'
probe_do clipget
wait_log '^CLIP '
[ "$(grep -c '^STATE' "$LOG")" -eq 2 ] || fail "only the user's two changes are reported"
