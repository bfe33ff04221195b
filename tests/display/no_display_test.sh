#!/usr/bin/env bash
# Without a display the sdl driver is not there: creating a window fails
# cleanly instead of hanging or crashing, whether DISPLAY is unset or names
# a display that does not exist.
#   no_display_test.sh PROBE DEMO
set -uo pipefail
probe=$1
demo=$2
status=0

expect_no_display() {
    local what=$1
    shift
    local out
    out=$(timeout 60 "$@" </dev/null 2>&1)
    local rc=$?
    if [ $rc -ne 1 ] || ! grep -q 'no display' <<<"$out"; then
        echo "FAILED: $what: exit $rc, output: $out" >&2
        status=1
    fi
}

unset PM_DRIVER WAYLAND_DISPLAY SDL_VIDEODRIVER
expect_no_display "probe, DISPLAY unset" env -u DISPLAY "$probe"
expect_no_display "demo, DISPLAY unset" env -u DISPLAY "$demo"
# A display number no server listens on.
expect_no_display "probe, no server" env DISPLAY=:4987 "$probe"
expect_no_display "demo, no server" env DISPLAY=:4987 "$demo"
exit $status
