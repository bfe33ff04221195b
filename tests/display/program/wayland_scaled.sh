# Under a Wayland compositor that scales its output by 2 the program draws at
# the output's own density: the window system's scale is the compositor's,
# and the session works as at 1x.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"
source "$(dirname "$0")/../wayland_lib.sh"

start_weston --width=620 --height=390 --scale=2
QV_WITHOUT_X=1 start_quorvex
wait_pane '% '
retry_until 30 "the program did not take the compositor's scale" output_is 2 remote scale
remote type 'puts "scaled [expr {6*7}]"' >/dev/null
remote key enter tap >/dev/null
wait_pane $'\nscaled 42\n'
shot scaled
