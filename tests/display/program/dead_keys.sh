# Dead keys and compose sequences typed on the desktop's keyboard give their
# characters in the entry field, as in the desktop's other programs. The
# program runs in a UTF-8 locale, as a desktop starts programs: the compose
# table is the locale's, and in the C locale it has only Latin-1 characters.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

export LANG=C.UTF-8
unset LC_ALL LC_CTYPE
# The dead and compose keysyms get keys of their own, on keycodes nothing
# uses, before the program reads the keymap (see keymap.cpp).
free=($(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }'))
[ ${#free[@]} -ge 4 ] || fail "the keyboard has no four free keycodes"
xmodmap -e "keycode ${free[0]} = dead_acute" -e "keycode ${free[1]} = dead_diaeresis" \
    -e "keycode ${free[2]} = dead_grave" -e "keycode ${free[3]} = Multi_key" ||
    fail "the keyboard could not be given dead and compose keys"
start_quorvex
ready_quorvex
entry=$(child_of_class '#6')

xdotool key dead_acute e dead_diaeresis u dead_grave A
retry_until 30 "dead keys did not give their characters" output_is 'éüÀ' remote text "$entry"
xdotool key Multi_key o e Multi_key minus minus period Multi_key s s
retry_until 30 "compose sequences did not give their characters" \
    output_is 'éüÀœ–ß' remote text "$entry"
# A dead key and a key it does not combine with give nothing, as elsewhere
# on the desktop, and typing goes on.
xdotool key dead_acute q x
retry_until 30 "typing did not go on after a dead key" output_is 'éüÀœ–ßx' remote text "$entry"
shot composed
