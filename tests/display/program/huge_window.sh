# A window resized far beyond the screen costs no more memory than the
# screen can show, and shrinking it back neither crashes nor loses the
# session.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

# Peak resident memory of a process, in KiB.
peak_kib() {
    awk '/^VmHWM:/ {print $2}' "/proc/$1/status"
}

# The frame's size as the window system knows it is "$1 $2"; the size is
# printed.
frame_size_is() {
    local size
    size=$(remote windows | awk -v h="$(frame_hwnd)" '$1 == h {print $7, $8}')
    echo "$size"
    kill -0 "$QV_PID" 2>/dev/null || fail "the program ended; frame last $size"
    [ "$size" = "$1 $2" ]
}

# The frame's size is at most "$1 $2" and it is not its old size "$3 $4".
frame_bounded() {
    local size w h
    size=$(remote windows | awk -v f="$(frame_hwnd)" '$1 == f {print $7, $8}')
    echo "$size"
    kill -0 "$QV_PID" 2>/dev/null || fail "the program ended; frame last $size"
    read -r w h <<<"$size"
    [ "$w" -le "$1" ] && [ "$h" -le "$2" ] && [ "$size" != "$3 $4" ]
}

start_quorvex
ready_quorvex
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
before=$(remote windows | awk -v f="$(frame_hwnd)" '$1 == f {print $7, $8}')

xdotool windowsize "$WID" 32767 32767
# The desktop may grant the size or keep the window within the screen; the
# program keeps its pixels within the screen either way.
retry_until 60 "the frame did not take a size within the screen" \
    frame_bounded "$screen_w" "$screen_h" $before
type_line 'set big 1'
wait_pane_lines $'set big 1\n1'
peak=$(peak_kib "$QV_PID")
# Four copies of a screen's pixels (window, driver, texture, spare) and the
# program's own needs; a 32767-pixel square alone is 4 GiB.
limit=$((screen_w * screen_h * 4 * 4 / 1024 + 400 * 1024))
[ "$peak" -le "$limit" ] || fail "peak memory ${peak} KiB above ${limit} KiB after the huge resize"

xdotool windowsize "$WID" 500 360
retry_until 60 "the frame never shrank back" frame_size_is 500 360
type_line 'set big'
wait_pane_lines $'set big\n1'
shot shrunk
