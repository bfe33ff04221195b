# Clicks on the desktop reach the window under the pointer in its own
# coordinates (origin at the lower left); a quick second click is a
# double-click, and a third one starts over.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

# Generous pairing time: a busy machine must not split a double-click.
export SDL_MOUSE_DOUBLE_CLICK_TIME=3000
start_demo --title "Demo mouse"
find_window "Demo mouse"
activate_demo
wait_pixel 50 70 '#D02020'

# The client fills the 360 pixel high inside up to the menu bar, so 100
# pixels below the top is y = 359 - 100 in it.
xdotool mousemove --window "$WID" 300 100 click 1
wait_log '^BUTTON1DOWN client x=300 y=259$'
# Far enough from the first click not to pair with it.
xdotool mousemove --window "$WID" 400 60 click --repeat 3 --delay 80 1
wait_log '^BUTTON1DBLCLK client x=400 y=299$'
# The entry field (20..460 x 20..50 from the client's bottom) takes a click too.
xdotool mousemove --window "$WID" 40 330 click 1
wait_log '^BUTTON1DOWN entry x=20 y=9$'

grep -q 'BUTTON1DBLCLK client x=300' "$LOG" && fail "a single click became a double-click"
[ "$(grep -c '^BUTTON1DOWN client x=400 y=299$' "$LOG")" -eq 3 ] ||
    fail "three presses should each arrive"
[ "$(grep -c '^BUTTON1DBLCLK client x=400 y=299$' "$LOG")" -eq 1 ] ||
    fail "three quick presses are one double-click and a single press"
