# A line typed on the desktop's keyboard into the entry field and sent with
# Return is echoed into the pane, and the real tclsh's answer follows it.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
[ "$(focus_hwnd)" = "$(child_of_class '#6')" ] || fail "the entry field does not have the focus at start"

type_line 'expr {6*7}'
wait_pane $'expr {6*7}\n42\n'
shot evaluated
# The entry field is empty again, ready for the next line.
[ -z "$(remote text "$(child_of_class '#6')")" ] || fail "the entry field kept the line"
