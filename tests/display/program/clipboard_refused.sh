# A clipboard the program cannot take text from gives no text, and the
# pane (where the program's error output goes) says why: an owner that offers only an image, one that never
# answers, one that stops sending a text in pieces and one that announces
# one too large (qv_stalling_peer, QV_STALLING_PEER). The program waits for none of them for long and
# lives on.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

work=$(mktemp -d)
owner_pid=""
stop_refused() {
    [ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null || true
    stop_quorvex
    rm -rf "$work"
}
trap stop_refused EXIT

alive() {
    kill -0 "$QV_PID" 2>/dev/null || fail "the program ended"
}

# The window system finds no text on the clipboard and the end of the pane
# has a line with the fixed string $1; that end is printed.
told_no_text() {
    local tail
    alive
    remote clipboard && return 1
    tail=$(remote tail "$pane" 2000 | tr -d "\r")
    printf '%s\n' "$tail"
    [[ $tail == *"clipboard: "*"$1"* ]]
}

# Starts qv_stalling_peer in mode $1 and waits until it owns the clipboard.
start_owner() {
    [ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null || true
    "$QV_STALLING_PEER" "$1" >"$work/owner-$1" 2>&1 &
    owner_pid=$!
    retry_until 30 "qv_stalling_peer $1 never owned the clipboard" \
        output_is OWNER cat "$work/owner-$1"
}

start_quorvex
ready_quorvex
pane=$(child_of_class '#10')

printf 'not text' >"$work/image"
xclip -selection clipboard -t image/png -i "$work/image"
retry_until 60 "an image on the clipboard was not told apart from text" \
    told_no_text "gave no UTF8_STRING or STRING; it answered with image/png"

start_owner silent
retry_until 60 "an owner that never answers was not reported" \
    told_no_text "the program that owns the clipboard did not answer"

start_owner pieces
retry_until 60 "an owner that stopped sending was not reported" \
    told_no_text "stopped sending it after 1000 bytes"

# Refused as soon as its size is announced: nothing is waited for.
start_owner huge
retry_until 60 "a text announced larger than the pane holds was not refused at once" \
    told_no_text "holds more than 64 MiB; nothing was taken"

# Text from a working owner is taken again.
printf 'fine again' | xclip -selection clipboard -i
retry_until 60 "the clipboard's text was not taken after the failures" \
    output_is 'fine again' remote clipboard
alive
