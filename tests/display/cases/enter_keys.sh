# Enter and keypad Enter typed on the desktop arrive as key-down and key-up
# WM_CHAR messages with their own virtual keys and scan codes; F10 and Alt
# reach the window system rather than the desktop.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo keys"
find_window "Demo keys"
activate_demo
wait_log '^FOCUS gained$'

xdotool key Return
# Down: KC_VIRTUALKEY|KC_SCANCODE; up: also KC_KEYUP|KC_PREVDOWN. VK_NEWLINE.
wait_log '^CHAR fs=0x0006 vk=0x08 ch=0x0 sc=0x1c$'
wait_log '^CHAR fs=0x00c6 vk=0x08 ch=0x0 sc=0x1c$'
wait_log '^LINE $'

xdotool key KP_Enter
wait_log '^CHAR fs=0x0006 vk=0x1e ch=0x0 sc=0x5a$'
wait_log '^CHAR fs=0x00c6 vk=0x1e ch=0x0 sc=0x5a$'
[ "$(grep -c '^LINE' "$LOG")" -eq 2 ] || fail "each Enter should end one line"

# A lone Alt takes the keyboard to the menu bar, Escape gives it back, and
# F10 takes it again: both reach the window system, not the desktop.
xdotool key Alt_L
wait_log '^CHAR fs=0x0026 vk=0x0b ch=0x0 sc=0x38$'
wait_count '^FOCUS lost$' 1
xdotool key Escape
wait_count '^FOCUS gained$' 2
xdotool key F10
wait_log '^CHAR fs=0x0006 vk=0x29 ch=0x0 sc=0x44$'
wait_count '^FOCUS lost$' 2
shot enter-keys
