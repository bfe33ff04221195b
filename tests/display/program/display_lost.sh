# When the X server goes away, the program ends and takes the interpreter
# and what it started with it.
set -euo pipefail
source "$(dirname "$0")/../program_lib.sh"

start_quorvex
ready_quorvex
type_line 'exec sleep 300 &'
# The result of exec ... & is the child's process id.
child_pid() {
    local id
    id=$(pane_text | sed -n '/exec sleep 300 &/{n;p;q}' | tr -cd '0-9')
    echo "$id"
    [ -n "$id" ]
}
retry_until 60 "the pane never gave the background child's id" child_pid
sleeper=$(child_pid)
tree=$(descendants "$QV_PID")
[[ " $(echo $tree) " == *" $sleeper "* ]] || fail "the sleeper $sleeper is not in the tree: $tree"

[ -n "${QV_XVFB_PID:-}" ] || fail "the runner did not say which X server is ours"
kill "$QV_XVFB_PID"
retry_until 60 "the program outlived its display" ended "$QV_PID"
# shellcheck disable=SC2086
retry_until 60 "processes the program started outlived it" ended $tree
wait "$QV_PID" 2>/dev/null || true
QV_PID=""
