#!/usr/bin/env bash
# Without a display the sdl driver is not there: creating a window fails
# cleanly instead of hanging or crashing, whether DISPLAY is unset or names
# a display that does not exist.
#   no_display_test.sh PROBE DEMO
set -uo pipefail
probe=$1
demo=$2
status=0

# Also one line of the driver's that names the display it could not open.
expect_no_display() {
    local what=$1 named=$2
    shift 2
    local out
    out=$(timeout 60 "$@" </dev/null 2>&1)
    local rc=$?
    if [ $rc -ne 1 ] || ! grep -q 'no display' <<<"$out" ||
        [ "$(grep -c "^cannot open .*display.*$named" <<<"$out")" != 1 ]; then
        echo "FAILED: $what: exit $rc, output: $out" >&2
        status=1
    fi
}

unset PM_DRIVER WAYLAND_DISPLAY SDL_VIDEODRIVER
expect_no_display "probe, DISPLAY unset" "is set" env -u DISPLAY "$probe"
expect_no_display "demo, DISPLAY unset" "is set" env -u DISPLAY "$demo"
# A display number no server listens on.
expect_no_display "probe, no server" "DISPLAY=:4987" env DISPLAY=:4987 "$probe"
expect_no_display "demo, no server" "DISPLAY=:4987" env DISPLAY=:4987 "$demo"
exit $status
