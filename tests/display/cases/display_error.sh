# An error the X server reports to the process is written to the error
# output and ends nothing: the driver goes on showing windows and serving
# the clipboard.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

start_probe
probe_do create frame 100 100 300 200 0 0 Probe before
probe_do fill 1 2040D0
probe_do state 1 normal
probe_window "Probe before"
wait_pixel 50 50 '#2040D0'

probe_do xerror
wait_log '^XERROR survived$'
# The error output names the error.
error_told() {
    grep 'display error (ignored): BadWindow' "$ARTIFACTS/probe.err"
}
retry_until 30 "the error was not written to the error output" error_told

probe_do create frame 150 150 300 200 0 0 Probe after
probe_do fill 2 20D040
probe_do state 2 normal
probe_window "Probe after"
wait_pixel 50 50 '#20D040'
probe_do clipset still here
retry_until 30 "xclip did not read the driver's clipboard" \
    output_is 'still here' xclip -o -selection clipboard
kill -0 "$DEMO_PID" || fail "the probe ended"
