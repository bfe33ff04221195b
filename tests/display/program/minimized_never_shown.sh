# With -c the frame is never shown un-minimised: watched from its creation
# on, it asks to start iconic before the window manager takes it, and
# neither it nor the window manager's frame around it is mapped until the
# user restores it, when both are.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

WATCH_LOG="$ARTIFACTS/map-watch.log"
watch_pid=""
cleanup() {
    stop_quorvex
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
}
trap cleanup EXIT
"$QV_MAP_WATCH" >"$WATCH_LOG" 2>&1 &
watch_pid=$!
watching() {
    grep -qx ready "$WATCH_LOG" && return 0
    kill -0 "$watch_pid" 2>/dev/null || fail "the watcher ended: $(cat "$WATCH_LOG")"
    return 1
}
retry_until 30 "the watcher never started" watching

start_quorvex -c
find_window "$TITLE"
wait_wm_state Iconic
wait_pane '% ' # the interpreter runs all the same
W=$(printf '0x%x' "$WID")
grep -qx "create $W" "$WATCH_LOG" || fail "the frame was not watched from its creation on"
frame=$(sed -n "s/^reparent $W //p" "$WATCH_LOG" | tail -n1)
[ -n "$frame" ] || fail "the window manager never took the frame"
# Until the window manager set WM_STATE, the hints' last word was "iconic".
hints=$(sed -n "/^wmstate $W /q; s/^hints $W //p" "$WATCH_LOG" | tail -n1)
[ "$hints" = iconic ] || fail "the frame did not ask to start iconic before it was managed" \
    "(hints: '$hints'); watched:"$'\n'"$(cat "$WATCH_LOG")"
for window in "$W" "$frame"; do
    if grep -qx "map $window" "$WATCH_LOG"; then
        fail "$window was mapped before anyone restored it; watched:"$'\n'"$(cat "$WATCH_LOG")"
    fi
done
shot minimized

# What a taskbar does to restore it: now both are mapped, which the watch sees.
xdotool windowactivate "$WID" >/dev/null 2>&1 || true
wait_wm_state Normal
mapped() {
    grep -qx "map $W" "$WATCH_LOG" && grep -qx "map $frame" "$WATCH_LOG"
}
retry_until 30 "the restored frame was never seen mapped" mapped
retry_until 30 "the restored frame is not on the screen" output_is IsViewable map_state "$WID"
shot restored
