# The screens the driver reads before SDL starts are the ones SDL then finds,
# scale included, and the window system sees the display's size.
set -euo pipefail
source "$(dirname "$0")/../display_lib.sh"

check_screens() {
    "$QV_SCREENS_CHECK" >"$ARTIFACTS/screens.out" 2>&1 ||
        fail "the screens differ: $(cat "$ARTIFACTS/screens.out")"
}

check_screens
grep -q '^AHEAD 0 0 1280 800 1280 800 1.00$' "$ARTIFACTS/screens.out" ||
    fail "not the display's size: $(cat "$ARTIFACTS/screens.out")"

printf 'Xft.dpi:\t144\n' | xrdb -merge
check_screens
grep -q '^AHEAD 0 0 1280 800 1280 800 1.50$' "$ARTIFACTS/screens.out" ||
    fail "not the desktop's scale: $(cat "$ARTIFACTS/screens.out")"
xrdb -remove

start_probe
grep -q '^SCREEN 1280 800$' "$LOG" || fail "the driver's screen: $(grep '^SCREEN' "$LOG")"
