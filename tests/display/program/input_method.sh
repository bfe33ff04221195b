# An input method (IBus, with the m17n engine that puts accents after their
# letters) composes in the entry field: a letter waits in the method, shown
# at the caret, until a key completes it; only then is it typed into the
# field. The program reaches IBus as desktop programs do, over
# the session bus this test starts for itself.
set -euo pipefail
if [ -z "${QV_SESSION_BUS:-}" ]; then
    QV_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/../program_lib.sh"

command -v ibus-daemon >/dev/null || fail "IBus is not installed"
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE
# IBus leaves its address where the program looks for it, in the user's
# configuration folder: a scratch one here.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
cleanup() {
    stop_quorvex
    ibus exit >/dev/null 2>&1 || true
    rm -rf "$XDG_CONFIG_HOME"
}
trap cleanup EXIT

ibus-daemon --daemonize --replace --panel=disable --xim=false >"$ARTIFACTS/ibus.log" 2>&1 ||
    fail "IBus did not start"
# The engine list is ready some time after the daemon answers. Setting the
# engine may report a failure even when it took, so the engine is asked back.
engine_set() {
    ibus engine m17n:t:latn-post >/dev/null 2>&1 || true
    output_is m17n:t:latn-post ibus engine
}
retry_until 60 "IBus never took the m17n accent engine" engine_set
export SDL_IM_MODULE=ibus

start_quorvex
ready_quorvex
entry=$(child_of_class '#6')

remote type 'puts "' >/dev/null
retry_until 30 "the typed text never reached the field" output_is 'puts "' remote text "$entry"
xdotool key a
retry_until 30 "the input method never composed the letter" output_is 'a' remote composition
retry_until 30 "the letter being composed was typed" output_is 'puts "' remote text "$entry"
shot composing
xdotool key apostrophe
retry_until 30 "the accent did not change what is composed" output_is 'á' remote composition
# A key that completes the composition and is typed itself comes after the
# composed letter, be it a letter or a blank.
xdotool key x
retry_until 30 "a letter did not complete the composition" output_is 'puts "áx' remote text "$entry"
retry_until 30 "the composition stayed after it was typed" output_is '' remote composition
xdotool key a apostrophe space
retry_until 30 "a blank did not complete the composition" output_is 'puts "áxá ' \
    remote text "$entry"
remote type '"' >/dev/null
xdotool key Return
wait_pane $'\náxá \n'
