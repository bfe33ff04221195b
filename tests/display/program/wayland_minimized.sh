# Under a Wayland compositor -c starts the program minimised as far as the
# protocol allows: its frame is mapped (so the desktop lists it) with its
# first picture and asked to be minimised with it, before the compositor
# draws it, so the frame is never on the screen un-minimised. It carries the
# desktop entry's name as its app id, by which the desktop finds its icon.
# What the program asks of weston is read from weston's own protocol log.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"
source "$(dirname "$0")/../wayland_lib.sh"

command -v weston-debug >/dev/null || fail "weston-debug is not installed"
debug_pid=""
cleanup() {
    [ -n "$debug_pid" ] && kill "$debug_pid" 2>/dev/null || true
    stop_weston
}
trap cleanup EXIT
start_weston --width=1000 --height=700 --debug
protocol="$ARTIFACTS/protocol.log"
weston-debug proto >"$protocol" 2>&1 &
debug_pid=$!
logging() {
    grep -q "weston_debug_v1" "$protocol" && return 0
    kill -0 "$debug_pid" 2>/dev/null || fail "weston-debug ended at start"
    tail -n 3 "$protocol"
    return 1
}
retry_until 30 "weston never logged its protocol" logging

QV_WITHOUT_X=1 start_quorvex -c
wait_pane '% ' # the interpreter runs all the same
asked() {
    grep -E "xdg_toplevel@[0-9]+\.$1" "$protocol" || { grep -c . "$protocol"; return 1; }
}
retry_until 30 "the frame was never given its title" asked 'set_title\("Quorvex/2 1.0"\)'
retry_until 30 "the frame was never given the desktop entry's app id" asked \
    'set_app_id\("quorvex"\)'
retry_until 30 "the frame was never asked to be minimised" asked 'set_minimized\(\)'
# The frame's surface, its toplevel, and the order of what was asked of
# them: the first picture, then the minimise.
order=$(awk '
    match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/) {
        split(substr($0, RSTART, RLENGTH), f, /[@,)]/); xdg[f[2]] = f[4]
    }
    match($0, /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
        split(substr($0, RSTART, RLENGTH), f, /[@.)]/); top[f[4]] = xdg[f[2]]
    }
    /set_title\("Quorvex\/2 1\.0"\)/ && match($0, /xdg_toplevel@[0-9]+/) {
        t = substr($0, RSTART + 13, RLENGTH - 13); s = top[t]
    }
    s != "" && !picture && index($0, "rq wl_surface@" s ".attach(wl_buffer@") { picture = NR }
    t != "" && !minimised && index($0, "rq xdg_toplevel@" t ".set_minimized()") { minimised = NR }
    END { printf "surface %s picture %d minimised %d\n", s, picture, minimised }
' "$protocol")
read -r _ surface _ picture _ minimised <<<"$order"
[ -n "$surface" ] && [ "$picture" -gt 0 ] || fail "no picture of the frame in the log: $order"
[ "$minimised" -gt "$picture" ] ||
    fail "the frame was asked to be minimised before its first picture, which weston ignores: $order"
# And weston shows no frame: its screen is its background, with nothing as
# white as the frame's pane on it.
weston_window() {
    WID=$(xdotool search --class weston 2>/dev/null | head -n1)
    [ -n "$WID" ]
}
retry_until 30 "weston has no X window" weston_window
white=$(import -window "$WID" png:- | convert - -fill black +opaque white -format '%[fx:mean]' info:)
awk -v w="$white" 'BEGIN { exit !(w < 0.01) }' ||
    fail "weston shows a frame: $white of its screen is white"
shot minimized
