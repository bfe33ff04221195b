# Each kind of host window is what the desktop should make of it: a
# decorated frame with its icon, a modal dialog on top of its owner that
# cannot be resized, an undecorated dialog, and a pull-down menu placed
# exactly where asked, outside the window manager's care.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_probe
probe_do create frame 100 100 400 300 0 0 Probe frame
probe_do fill 1 D02020
probe_do icon 1 00FF00
probe_do state 1 normal
find_window "Probe frame"
FRAME=$WID
wait_wm_state Normal

probe_do create dialog 200 200 200 100 1 1 Probe dialog
probe_do fill 2 20A040
probe_do state 2 normal
probe_do create borderless 650 500 120 80 1 1 Probe borderless
probe_do fill 3 F0F0E8
probe_do state 3 normal
probe_do create popup 700 150 150 200 1 0 Probe popup
probe_do fill 4 2040D0
probe_do state 4 normal

find_window "Probe dialog"
DIALOG=$WID
wait_wm_state Normal
xprop -id "$DIALOG" WM_TRANSIENT_FOR | grep -q "# $FRAME\$" ||
    xprop -id "$DIALOG" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$FRAME")\$" ||
    fail "the dialog is not transient for its frame"
xprop -id "$DIALOG" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
    fail "the dialog is not typed as a dialog"
xprop -id "$DIALOG" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the dialog is not modal"
hints=$(xprop -id "$DIALOG" WM_NORMAL_HINTS)
echo "$hints" | grep -q 'minimum size: 200 by 100' && echo "$hints" | grep -q 'maximum size: 200 by 100' ||
    fail "the dialog can be resized: $hints"

# The window manager decorates the frame but not the borderless dialog.
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p'; }
find_window "Probe borderless"
BORDERLESS=$WID
wait_wm_state Normal
[ "$(extents "$BORDERLESS")" = "0, 0, 0, 0" ] || fail "borderless has a frame: $(extents "$BORDERLESS")"
top=$(extents "$FRAME" | cut -d, -f3 | tr -d ' ')
[ "${top:-0}" -gt 0 ] || fail "the frame has no title bar: $(extents "$FRAME")"
xprop -id "$FRAME" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the frame has no icon"

find_window "Probe popup"
POPUP=$WID
retry_until 30 "the popup is not shown" output_is IsViewable map_state "$POPUP"
info=$(xwininfo -id "$POPUP")
echo "$info" | grep -q 'Override Redirect State: yes' || fail "the popup is managed"
[ "$(inside_geometry "$POPUP")" = "700 150 150 200" ] ||
    fail "the popup is at $(inside_geometry "$POPUP")"
xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$POPUP")" &&
    fail "the popup has a taskbar entry"
WID=$POPUP
wait_pixel 75 100 '#2040D0'
WID=$DIALOG
wait_pixel 100 50 '#20A040'
WID=$FRAME
wait_pixel 380 280 '#D02020'
shot window-kinds
