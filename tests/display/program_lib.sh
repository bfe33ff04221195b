# Shared steps of the display tests of the real program, sourced by the
# scripts in program/. Needs DISPLAY and ARTIFACTS (from run_display_test.sh),
# QV_QUORVEX (the program), QV_LAUNCHER (its console launcher, tclsh.exe),
# QV_REMOTE (the remote-control client) and QV_KEYMAP (gives characters keys).
# Every wait polls with a generous deadline (retry_until).
source "$(dirname "${BASH_SOURCE[0]}")/display_lib.sh"

TITLE="Quorvex/2 1.0"
QV_DIR=""
QV_PID=""
SOCK=""

# Everything the program started, the interpreter included: the process
# tree under $1.
descendants() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null || true); do
        echo "$child"
        descendants "$child"
    done
}

stop_quorvex() {
    if [ -n "$QV_PID" ] && kill -0 "$QV_PID" 2>/dev/null; then
        local left
        left=$(descendants "$QV_PID")
        kill -9 "$QV_PID" $left 2>/dev/null || true
        wait "$QV_PID" 2>/dev/null || true
    fi
    [ -n "$QV_DIR" ] && rm -rf "$QV_DIR"
    QV_DIR=""
}
trap stop_quorvex EXIT

fail() {
    exec 2>&"$TEST_ERR"
    echo "FAILED: $*" >&2
    shot failure 2>/dev/null || true
    if [ -n "$SOCK" ] && [ -S "$SOCK" ]; then
        echo "--- pane ---" >&2
        pane_text >&2 2>/dev/null || true
    fi
    echo "--- program's error output ---" >&2
    cat "$ARTIFACTS/quorvex.err" >&2 2>/dev/null || true
    exit 1
}

remote() {
    "$QV_REMOTE" "$SOCK" "$@"
}

# Starts the program with the given arguments on the display, in a scratch
# folder of its own with the console launcher beside it (where it looks for
# tclsh.exe), and waits until its frame exists.
start_quorvex() {
    # Every character the tests type gets a key before the program reads
    # the keymap (see keymap.cpp).
    "$QV_KEYMAP" 'éöüïÅ✓' || fail "the keyboard could not be given the test's characters"
    QV_DIR=$(mktemp -d)
    cp "$QV_QUORVEX" "$QV_DIR/quorvex"
    ln -s "$QV_LAUNCHER" "$QV_DIR/tclsh.exe"
    ln -s "$(dirname "$QV_QUORVEX")/drivers" "$QV_DIR/drivers"
    SOCK="$QV_DIR/control.sock"
    # The console keeps its history and settings in the scratch folder, not
    # the user's; the input method's bus is still found where it is.
    mkdir -p "$QV_DIR/config"
    ln -s "${XDG_CONFIG_HOME:-$HOME/.config}/ibus" "$QV_DIR/config/ibus"
    # QV_WITHOUT_X: the program gets no X display (a Wayland test).
    (cd "$QV_DIR" && PM_DRIVER=sdl PM_CONTROL_SOCKET="$SOCK" XDG_STATE_HOME="$QV_DIR/state" XDG_CONFIG_HOME="$QV_DIR/config" \
        exec ${QV_WITHOUT_X:+env -u DISPLAY} ./quorvex "$@") \
        </dev/null >"$ARTIFACTS/quorvex.out" 2>"$ARTIFACTS/quorvex.err" &
    QV_PID=$!
    retry_until 60 "the program's frame never appeared" frame_shown
}

# The program's frame exists; otherwise the window system's windows (or
# why they could not be listed) are printed.
frame_shown() {
    [ -n "$(frame_hwnd)" ] && return 0
    kill -0 "$QV_PID" 2>/dev/null || fail "the program ended at start"
    remote windows
    return 1
}

# Window handles of the window system (not X windows).
frame_hwnd() {
    remote windows 2>/dev/null | awk -v t="$TITLE" '$2 == "#1" && substr($0, index($0, $9)) == t {print $1; exit}'
}

# The program's control of a class: the entry field or the pane, id 1 both.
child_of_class() {
    remote children "$(frame_hwnd)" | awk -v c="$1" '$2 == c && $3 == 1 {print $1; exit}'
}

pane_text() {
    # The pane ends its lines with CR LF.
    remote text "$(child_of_class "#10")" | tr -d "\r"
}

# The pane's text contains the fixed string $1; the text is printed.
pane_has() {
    local pane
    pane=$(pane_text)
    printf '%s\n' "$pane"
    [[ $pane == *"$1"* ]] && return 0
    kill -0 "$QV_PID" 2>/dev/null || fail "the program ended before the pane showed '$1'"
    return 1
}

# Waits until the pane's text contains the fixed string $1.
wait_pane() {
    retry_until "${2:-60}" "the pane never showed '$1'" pane_has "$1"
}

# The pane's lines include the lines of $1 in a row, the interpreter's
# prompts ("% ", which output may follow on the same line) aside; the lines
# are printed.
pane_has_lines() {
    local lines
    lines=$(pane_text | sed 's/^\(% \)*//')
    printf '%s\n' "$lines"
    [[ $'\n'$lines$'\n' == *$'\n'"$1"$'\n'* ]] && return 0
    kill -0 "$QV_PID" 2>/dev/null || fail "the program ended before the pane showed '$1'"
    return 1
}

# Waits until the pane's lines include the lines of $1 in a row, prompts
# aside.
wait_pane_lines() {
    retry_until 60 "the pane never showed the lines '$1'" pane_has_lines "$1"
}

# The texts of all windows inside the top-level window $1, one a line.
window_texts() {
    local h=$1 line
    remote children "$h" 2>/dev/null | while read -r line; do
        set -- $line
        echo "${line#* * * * * * * * }"
        window_texts "$1"
    done
}

# Sets BOX to a shown top-level window other than the frame whose title or
# texts include the fixed string $1; otherwise the windows are printed.
box_shown() {
    local windows h flags title
    windows=$(remote windows)
    while read -r h _ _ flags _ _ _ _ title; do
        [ "$flags" = "${flags#v}" ] && continue
        [ "$h" = "$(frame_hwnd)" ] && continue
        if [[ "$title"$'\n'"$(window_texts "$h")" == *"$1"* ]]; then
            BOX=$h
            return 0
        fi
    done <<<"$windows"
    printf '%s\n' "$windows"
    return 1
}

# Sets BOX to the shown top-level window (window system handle) other than
# the frame whose title or texts include the fixed string $1.
wait_box() {
    BOX=""
    retry_until 60 "no window saying '$1' appeared" box_shown "$1"
}

# No shown top-level window other than the frame remains; the others are
# printed.
no_box_shown() {
    local others
    others=$(remote windows | awk -v f="$(frame_hwnd)" '$1 != f && $4 ~ /^v/')
    printf '%s\n' "$others"
    [ -z "$others" ]
}

# Waits until no shown top-level window other than the frame remains.
wait_no_box() {
    retry_until 60 "a window stayed open" no_box_shown
}

# Finds the frame's X window (WID), gives it the keyboard and waits until the
# interpreter has given its first prompt.
ready_quorvex() {
    find_window "$TITLE"
    activate_demo
    wait_pane '% '
}

# Types a line on the X keyboard and presses Return.
type_line() {
    xdotool type --delay 40 -- "$1"
    xdotool key Return
}

# The window system's focus window.
focus_hwnd() {
    remote focus
}

# Clicks the upper part of the window's inside, which the pane fills (the
# menu bar is a line at the top, the entry field a line at the bottom),
# until the pane holds the focus.
click_pane() {
    local pane w h
    pane=$(child_of_class '#10')
    read -r _ _ w h < <(inside_geometry "$WID")
    retry_until 30 "a click did not give the pane ($pane) the focus" \
        pane_focused_after_click "$pane" $((w / 2)) $((h / 3))
}

# A check for click_pane: the focus window is printed.
pane_focused_after_click() {
    kill -0 "$QV_PID" 2>/dev/null || fail "the program ended"
    output_is "$1" focus_hwnd && return 0
    xdotool mousemove --window "$WID" "$2" "$3" click 1
    return 1
}
