# A procedure typed over three lines: while it is unfinished the window says
# so with its lines; it is one entry of the history, so that after it was
# renamed away Up Up recalls it whole in the block editor and Return defines
# it again, and it runs. Escape drops a recalled block, and Ctrl+C an
# unfinished command, of which nothing runs.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

# The texts of the frame's windows include the fixed string $1.
note_has() {
    local text
    text=$(window_texts "$(frame_hwnd)")
    printf '%s\n' "$text"
    [[ $text == *"$1"* ]]
}
note_gone() {
    ! note_has "$1"
}
# The focused window (the block editor) holds the procedure.
editor_has_block() {
    local text
    text=$(remote text "$(focus_hwnd)" | tr -d '\r')
    printf '%s\n' "$text"
    [ "$text" = $'proc greet {} {\n    return "hello from greet"\n}' ]
}
greeted() {
    local n
    n=$(pane_text | sed 's/^\(% \)*//' | grep -c '^hello from greet$' || true)
    echo "$n"
    [ "$n" -ge "$1" ]
}

start_quorvex
ready_quorvex
entry=$(child_of_class '#6')

type_line 'proc greet {} {'
type_line '    return "hello from greet"'
retry_until 30 "no note showed the unfinished command" note_has 'Unfinished command, 2 lines so far'
shot unfinished
type_line '}'
retry_until 30 "the note stayed once the command was whole" note_gone 'Unfinished command'
type_line 'rename greet {}'
wait_pane_lines 'rename greet {}'

xdotool key Up
retry_until 30 "Up did not bring back 'rename greet {}'" output_is 'rename greet {}' remote text "$entry"
xdotool key Up
retry_until 30 "Up Up did not recall the procedure whole" editor_has_block
shot recalled_block
xdotool key Return
retry_until 30 "the entry field did not get the keyboard back" output_is "$entry" focus_hwnd
type_line 'greet'
retry_until 60 "the recalled procedure did not run" greeted 1

# Escape drops a recalled block: the field is as the walk left it.
xdotool key Up
retry_until 30 "Up did not bring back 'greet'" output_is 'greet' remote text "$entry"
xdotool key Up
retry_until 30 "Up did not open the block editor" editor_has_block
xdotool key Escape
retry_until 30 "Escape did not give the entry field back" output_is "$entry" focus_hwnd
retry_until 30 "the field is not as it was" output_is 'greet' remote text "$entry"
xdotool key ctrl+a BackSpace

# Ctrl+C drops an unfinished command: nothing of it runs.
type_line 'proc never {} {'
retry_until 30 "no note showed the unfinished command" note_has 'Unfinished command, 1 line so far'
xdotool key ctrl+c
retry_until 30 "Ctrl+C did not say the command was dropped" note_has 'was dropped (1 line)'
shot abandoned
type_line 'puts "procs: [llength [info procs never]]"'
wait_pane_lines 'procs: 0'
