# Lines on the desktop's clipboard, pasted with Ctrl+V, run one by one and
# leave the text after the last line end in the field; Up brings back an
# earlier line by its beginning and Return runs it again.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
entry=$(child_of_class '#6')
type_line 'set a 1'

clip=$'set b 2\nset c 3\nputs "sum [expr {$a+$b+$c}]"\nset d'
printf '%s' "$clip" | xclip -selection clipboard
retry_until 30 "xclip never offered the lines" output_is "$clip" xclip -o -selection clipboard
xdotool key ctrl+v
# Echoed together, as the lines reach the interpreter; its answers follow.
wait_pane_lines $'set b 2\nset c 3\nputs "sum [expr {$a+$b+$c}]"\n2\n3\nsum 6'
retry_until 30 "the text after the last line end is not in the field" \
    output_is 'set d' remote text "$entry"
shot pasted

xdotool key ctrl+a BackSpace
xdotool type --delay 40 -- 'puts'
retry_until 30 "the field never held what was typed" output_is 'puts' remote text "$entry"
xdotool key Up
retry_until 30 "Up did not bring back the line that begins with 'puts'" \
    output_is 'puts "sum [expr {$a+$b+$c}]"' remote text "$entry"
shot recalled
xdotool key Return
# The pane shows the sum a second time.
sum_twice() {
    local n
    n=$(pane_text | sed 's/^\(% \)*//' | grep -c '^sum 6$' || true)
    echo "$n"
    [ "$n" -ge 2 ]
}
retry_until 60 "the recalled line did not run again" sum_twice
