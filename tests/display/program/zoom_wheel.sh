# Ctrl with the mouse wheel sizes the pane's text and the entry field's
# together, over any part of the window, and the size is kept. The pictures
# before and after are left in the artifacts as zoom-before.png and
# zoom-after.png.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex

type_line 'puts "Il1| O0 {the same letters, typed and echoed}"'
wait_pane $'O0 {the same letters, typed and echoed}\n% '
xdotool type --delay 40 -- 'set typed "Il1| O0"'

# How much of the screen is drawn in the text's colour (dark pixels).
ink() {
    convert "$1" -colorspace Gray -threshold 50% -negate -format '%[fx:mean*w*h]' info:
}
import -window "$WID" "$ARTIFACTS/zoom-before.png"
before=$(ink "$ARTIFACTS/zoom-before.png")

# Four notches up with Ctrl held, over the pane.
xdotool mousemove --window "$WID" 200 200
for _ in 1 2 3 4; do
    xdotool keydown ctrl click 4 keyup ctrl
done
kept() {
    local got
    got=$(cat "$QV_DIR/config/quorvex/settings" 2>/dev/null || true)
    echo "settings: $got"
    [ "$got" = "font-size 14" ]
}
retry_until 30 "Ctrl with the wheel did not size the text" kept

larger() {
    import -window "$WID" "$ARTIFACTS/zoom-after.png" || return 1
    local after
    after=$(ink "$ARTIFACTS/zoom-after.png")
    echo "dark pixels before: $before, after: $after"
    awk -v a="$after" -v b="$before" 'BEGIN { exit !(a > 1.2 * b) }'
}
retry_until 30 "the text did not grow on the screen" larger
