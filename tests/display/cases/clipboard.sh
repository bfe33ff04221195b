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
clipboard() { xclip -o -selection clipboard; }
want='clipboard from the demo: ünïcode ✓'
retry_until 30 "xclip never read '$want'" output_is "$want" clipboard

printf '%s' 'from xclip: ça va ✓' | xclip -i -selection clipboard >/dev/null 2>&1
# xclip serves the selection from a child it forks: wait until it owns it.
want='from xclip: ça va ✓'
retry_until 30 "xclip did not take the clipboard" output_is "$want" clipboard
xdotool key F3
wait_log '^CLIPGET from xclip: ça va ✓$'
xdotool key ctrl+v
xdotool key Return
wait_log '^LINE from xclip: ça va ✓$'
