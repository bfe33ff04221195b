# Clicks on the desktop reach the window under the pointer in its own
# coordinates (origin at the lower left); a quick second click is a
# double-click, and a third one starts over.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo mouse"
find_window "Demo mouse"
activate_demo
wait_pixel 50 50 '#D02020'

# 100 pixels below the top of the 320 pixel high inside: y = 319 - 100.
xdotool mousemove --window "$WID" 300 100 click 1
wait_log '^BUTTON1DOWN client x=300 y=219$'
# Far enough from the first click not to pair with it.
xdotool mousemove --window "$WID" 400 160 click --repeat 3 --delay 80 1
wait_log '^BUTTON1DBLCLK client x=400 y=159$'
# The input box (20..460 x 20..60 from the bottom) takes a click too.
xdotool mousemove --window "$WID" 40 280 click 1
wait_log '^BUTTON1DOWN input x=20 y=19$'

grep -q 'BUTTON1DBLCLK client x=300' "$LOG" && fail "a single click became a double-click"
[ "$(grep -c '^BUTTON1DOWN client x=400 y=159$' "$LOG")" -eq 3 ] ||
    fail "three presses should each arrive"
[ "$(grep -c '^BUTTON1DBLCLK client x=400 y=159$' "$LOG")" -eq 1 ] ||
    fail "three quick presses are one double-click and a single press"
