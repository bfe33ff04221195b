# The desktop's scale (Xft.dpi) at 1, 1.5 and 2: the frame, the About box and
# the file dialog, each the same size in units, are pictured at each scale,
# and each picture scaled back to 1x must look like the 1x picture. At 2 a
# typed line is answered.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

# The normalised RMSE between picture $1 scaled to the size of $2 and $2.
difference() {
    local size
    size=$(identify -format '%wx%h' "$2")
    convert "$1" -resize "${size}!" "$ARTIFACTS/scaled.png"
    # compare's status only says whether the pictures differ at all.
    { compare -metric RMSE "$ARTIFACTS/scaled.png" "$2" null: 2>&1 || true; } |
        sed -n 's/.*(\(.*\)).*/\1/p'
}

# Pictures at the scale whose dots per inch are $1, named after $2.
pictures_at() {
    local dpi=$1 name=$2
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    start_quorvex
    ready_quorvex
    remote move "$(frame_hwnd)" 20 20 420 300 >/dev/null
    type_line 'expr {6*7}'
    wait_pane $'expr {6*7}\n42\n'
    settled_picture "$ARTIFACTS/frame-$name.png" -window "$WID"

    xdotool key alt+f
    xdotool key a
    wait_box "About"
    find_window "About"
    settled_picture "$ARTIFACTS/about-$name.png" -window "$WID"
    xdotool key Return
    wait_no_box

    find_window "$TITLE"
    activate_demo
    xdotool key alt+f
    xdotool key s
    wait_box "Source file"
    find_window "Source file"
    settled_picture "$ARTIFACTS/dialog-$name.png" -window "$WID"
    xdotool key Escape
    wait_no_box
    stop_quorvex
}

pictures_at 96 1x
pictures_at 144 1.5x
pictures_at 192 2x

for what in frame about dialog; do
    one=$(identify -format '%wx%h' "$ARTIFACTS/$what-1x.png")
    for scale in 1.5 2; do
        size=$(identify -format '%wx%h' "$ARTIFACTS/$what-${scale}x.png")
        w=${one%x*} h=${one#*x}
        want="$(awk -v w="$w" -v h="$h" -v s="$scale" 'BEGIN {printf "%dx%d", w * s, h * s}')"
        # Whole pixels: at most one more each way.
        awk -v a="$size" -v b="$want" 'BEGIN {
            split(a, x, "x"); split(b, y, "x");
            exit !(x[1] >= y[1] && x[1] <= y[1] + 1 && x[2] >= y[2] && x[2] <= y[2] + 1) }' ||
            fail "the $what at ${scale}x is $size pixels, not $want (1x: $one)"
        d=$(difference "$ARTIFACTS/$what-${scale}x.png" "$ARTIFACTS/$what-1x.png")
        echo "$what at ${scale}x: $size, difference $d from 1x"
        awk -v d="$d" 'BEGIN { exit !(d < 0.11) }' ||
            fail "the $what at ${scale}x does not look like the 1x one (difference $d)"
    done
done
