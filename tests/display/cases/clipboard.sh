# The window system's clipboard is the desktop's: text set by the demo is
# read by xclip, and text set by xclip is read by the demo and pasted into
# its entry field.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_demo --title "Demo clipboard"
find_window "Demo clipboard"
activate_demo
wait_log '^FOCUS gained$'

xdotool key F2
wait_log '^CLIPSET ok '
want='clipboard from the demo: ünïcode ✓'
deadline=$((SECONDS + 30))
until [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "$want" ]; do
    [ $SECONDS -lt $deadline ] ||
        fail "xclip reads '$(xclip -o -selection clipboard 2>&1 || true)'"
    sleep 0.2
done

printf '%s' 'from xclip: ça va ✓' | xclip -i -selection clipboard >/dev/null 2>&1
# xclip serves the selection from a child it forks: wait until it owns it.
want='from xclip: ça va ✓'
deadline=$((SECONDS + 30))
until [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "$want" ]; do
    [ $SECONDS -lt $deadline ] || fail "xclip did not take the clipboard"
    sleep 0.2
done
xdotool key F3
wait_log '^CLIPGET from xclip: ça va ✓$'
xdotool key ctrl+v
xdotool key Return
wait_log '^LINE from xclip: ça va ✓$'
