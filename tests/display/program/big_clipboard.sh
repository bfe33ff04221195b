# Texts of about 20 MB pass through the desktop's clipboard both ways, in
# pieces as other X programs expect them: the pane's whole text copied with
# Ctrl+Ins is read by xclip byte for byte, and a text xclip offers is taken
# whole and its lines, pasted with Ctrl+V, all reach the interpreter. A
# reader that stops taking pieces (qv_stalling_peer, QV_STALLING_PEER) is
# given up on without holding up others. The program lives on throughout.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

LINES=200000
work=$(mktemp -d)
reader_pid=""
stop_big_clipboard() {
    [ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null || true
    stop_quorvex
    rm -rf "$work"
}
trap stop_big_clipboard EXIT

# The program still runs; otherwise the test fails with its error output.
alive() {
    kill -0 "$QV_PID" 2>/dev/null || fail "the program ended"
}

# The pane's last bytes contain the fixed string $1; they are printed.
pane_tail_has() {
    local tail
    alive
    tail=$(remote tail "$pane" 2000 | tr -d "\r")
    printf '%s\n' "$tail"
    [[ $tail == *"$1"* ]]
}

# Size and checksum of standard input, as "BYTES SUM".
fingerprint() {
    cat >"$work/fingerprinted"
    echo "$(wc -c <"$work/fingerprinted") $(sha256sum <"$work/fingerprinted" | cut -d' ' -f1)"
}

start_quorvex
ready_quorvex
pane=$(child_of_class '#10')
entry=$(child_of_class '#6')

# The interpreter writes LINES lines of 100 characters, then a line that
# only its output has.
type_line "for {set i 0} {\$i < $LINES} {incr i} {puts [string repeat x 100]}; puts [string toupper all-out]"
retry_until 240 "the pane never showed the end of the output" pane_tail_has $'\nALL-OUT\n'

# Copy: the pane gets the focus by a click, Ctrl+A selects everything.
click_pane
read -r _ _ w h < <(inside_geometry "$WID")
remote text "$pane" | tr -d "\r" >"$work/pane"
want=$(fingerprint <"$work/pane")
read -r pane_bytes _ <<<"$want"
[ "$pane_bytes" -gt $((LINES * 100)) ] || fail "the pane holds only $pane_bytes bytes"
xdotool key ctrl+a
xdotool key ctrl+Insert
# What xclip reads, line ends aside (CR LF in the pane); its size and
# checksum are printed.
clipboard_has_pane() {
    local got
    alive
    got=$(xclip -o -selection clipboard 2>&1 | tr -d "\r" | fingerprint)
    echo "read: $got; the pane: $want"
    [ "$got" = "$want" ]
}
retry_until 60 "xclip never read the pane's whole text" clipboard_has_pane

# A reader offered the text in pieces that takes none is given up on, and
# the pane says so; xclip meanwhile still reads the whole text.
"$QV_STALLING_PEER" reader >"$work/reader" 2>&1 &
reader_pid=$!
retry_until 30 "the text was not offered in pieces" output_is INCR cat "$work/reader"
retry_until 60 "xclip could not read the text beside a stalled reader" clipboard_has_pane
retry_until 60 "the stalled reader was not reported" \
    pane_tail_has "stopped taking the text after 0 of"
kill "$reader_pid"
reader_pid=""

# Paste: xclip offers lines that each count one (and answer nothing).
line="incr n; list ;# $(printf 'y%.0s' $(seq 1 84))"
awk -v line="$line" -v n="$LINES" 'BEGIN { for (i = 0; i < n; i++) print line }' >"$work/lines"
offered=$(fingerprint <"$work/lines")
xclip -selection clipboard -i "$work/lines"
# The window system's clipboard holds exactly what xclip offers.
clipboard_has_lines() {
    local got
    alive
    got=$(remote clipboard | fingerprint)
    echo "taken: $got; offered: $offered"
    [ "$got" = "$offered" ]
}
retry_until 60 "the program never took xclip's whole text" clipboard_has_lines

# A click on the field's middle gives it the focus back (the window
# system's y counts from the bottom).
read -r _ _ _ _ ex ey ecx ecy _ < <(remote children "$(frame_hwnd)" | awk -v e="$entry" '$1 == e')
field_focused() {
    alive
    output_is "$entry" focus_hwnd && return 0
    xdotool mousemove --window "$WID" $((ex + ecx / 2)) $((h - ey - ecy / 2)) click 1
    return 1
}
retry_until 30 "a click did not give the field ($entry) the focus" field_focused
type_line 'set n 0'
xdotool key ctrl+v
type_line 'puts "counted [expr {$n}]"'
retry_until 240 "the interpreter did not count all pasted lines" \
    pane_tail_has "counted $LINES"$'\n'

alive
