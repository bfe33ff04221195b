# Text typed on the desktop, accented letters included, arrives as
# characters in order; Enter then ends the line.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo typing"
find_window "Demo typing"
activate_demo
wait_log '^FOCUS gained$'

xdotool type --delay 80 'héllo wörld'
wait_log ' text=d$'
shot typed-text
xdotool key Return
wait_log '^LINE héllo wörld$'
grep -q '^CHAR fs=0x0001 vk=0x00 ch=0xe9 sc=0x00 text=é$' "$LOG" ||
    fail "é did not arrive as the character U+00E9"
# A printable key's own key event carries no character: the text does.
[ "$(grep -c ' text=l$' "$LOG")" -eq 3 ] || fail "every l should arrive exactly once"
