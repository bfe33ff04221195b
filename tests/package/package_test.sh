#!/usr/bin/env bash
# The Debian package: built with cpack from this build folder, unpacked into
# a scratch root, its layout and metadata checked (lintian too when it is
# installed), and the unpacked program started headless through the command
# on PATH: it finds its console launcher beside itself and its interpreter
# answers a typed line. Every wait polls with a deadline.
#   package_test.sh BUILD-DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)

scratch=$(mktemp -d)
QV_PID=""
SOCK="$scratch/control.sock"
# The test's own error output, for a check that fails while retry_until
# captures what it prints.
exec {TEST_ERR}>&2

# Everything the program started, the interpreter included.
descendants() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null || true); do
        echo "$child"
        descendants "$child"
    done
}

cleanup() {
    if [ -n "$QV_PID" ] && kill -0 "$QV_PID" 2>/dev/null; then
        local left
        left=$(descendants "$QV_PID")
        kill -9 "$QV_PID" $left 2>/dev/null || true
        wait "$QV_PID" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    exec 2>&"$TEST_ERR"
    echo "FAILED: $*" >&2
    if [ -n "$QV_PID" ] && [ -S "$SOCK" ]; then
        echo "--- pane ---" >&2
        pane_text >&2 2>/dev/null || true
    fi
    if [ -f "$scratch/quorvex.err" ]; then
        echo "--- program's error output ---" >&2
        cat "$scratch/quorvex.err" >&2
    fi
    exit 1
}

# retry_until SECONDS DESCRIPTION COMMAND [ARGS...]
# Runs the command until it succeeds; fails with the description and what
# the command printed last once SECONDS have passed.
retry_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >"$scratch/seen" 2>&1; do
        if [ $SECONDS -ge $deadline ]; then
            fail "$what within ${seconds}s; last seen:"$'\n'"$(cat "$scratch/seen")"
        fi
        sleep 0.1
    done
}

# --- The package -----------------------------------------------------------

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack could not build the package:"$'\n'"$(cat "$scratch/cpack.log")"
debs=("$scratch"/out/quorvex_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made no single quorvex_*.deb: $(ls "$scratch/out")"
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = quorvex ] || fail "package name is '$(field Package)'"
[ "$(field Priority)" = optional ] || fail "priority is '$(field Priority)'"
[ -n "$(field Section)" ] || fail "no Section"
depends=$(field Depends)
[[ $depends == *"tclsh"* ]] || fail "Depends names no Tcl interpreter: $depends"
[[ $depends == *"libsdl2"* ]] || fail "Depends lacks the shared libraries: $depends"
[[ $(field Maintainer) == *"@example.invalid>" ]] || fail "Maintainer is '$(field Maintainer)'"

# Owners and modes as Debian wants them: root, 0755 folders and programs,
# 0644 other files.
listing=$(dpkg-deb -c "$deb")
while read -r mode owner _ _ _ path rest; do
    [ "$owner" = root/root ] || fail "$path is owned by $owner"
    case $mode in
    d*) [ "$mode" = drwxr-xr-x ] || fail "folder $path has mode $mode" ;;
    l*) [ "$mode" = lrwxrwxrwx ] || fail "link $path has mode $mode" ;;
    *)
        case $path in
        ./usr/lib/quorvex/quorvex | ./usr/lib/quorvex/tclsh.exe)
            [ "$mode" = -rwxr-xr-x ] || fail "program $path has mode $mode" ;;
        *) [ "$mode" = -rw-r--r-- ] || fail "file $path has mode $mode" ;;
        esac
        ;;
    esac
done <<<"$listing"

root="$scratch/root"
mkdir "$root"
dpkg-deb -x "$deb" "$root"

# --- Layout ----------------------------------------------------------------

must_exist() {
    [ -e "$root/$1" ] || fail "the package has no /$1; it has:"$'\n'"$(cd "$root" && find . | sort)"
}

must_exist usr/bin/quorvex
must_exist usr/lib/quorvex/quorvex
must_exist usr/lib/quorvex/tclsh.exe
[ -x "$root/usr/lib/quorvex/tclsh.exe" ] || fail "the console launcher is not executable"
# The command on PATH leads to the program in its private folder, where the
# program looks for its launcher.
[ "$(readlink -f "$root/usr/bin/quorvex")" = "$(readlink -f "$root/usr/lib/quorvex/quorvex")" ] ||
    fail "/usr/bin/quorvex leads to '$(readlink -f "$root/usr/bin/quorvex")'"
if readelf -S "$root/usr/lib/quorvex/quorvex" | grep -q -E '\.symtab|\.debug_info'; then
    fail "the program is not stripped"
fi

must_exist usr/share/applications/quorvex.desktop
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/usr/share/applications/quorvex.desktop" ||
        fail "the desktop entry is not valid"
fi

# Width and height from a PNG's header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8}'
}
for size in 16 22 24 32 48 64 128 256; do
    icon=usr/share/icons/hicolor/${size}x${size}/apps/quorvex.png
    must_exist "$icon"
    [ "$(png_size "$root/$icon")" = "${size}x${size}" ] ||
        fail "/$icon is $(png_size "$root/$icon") pixels"
done

must_exist usr/share/man/man1/quorvex.1.gz
gzip -t "$root/usr/share/man/man1/quorvex.1.gz" || fail "the manual page is not a valid gzip file"
zcat "$root/usr/share/man/man1/quorvex.1.gz" | grep -q '^\.SH SYNOPSIS' || fail "the manual page has no synopsis"

metainfo=usr/share/metainfo/quorvex.metainfo.xml
must_exist "$metainfo"
if command -v appstreamcli >/dev/null 2>&1; then
    # The id is the program's name, not a reverse domain name.
    appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$root/$metainfo" ||
        fail "the AppStream metadata is not valid"
fi

must_exist usr/share/doc/quorvex/copyright
must_exist usr/share/doc/quorvex/changelog.gz

if command -v lintian >/dev/null 2>&1; then
    # Errors fail the test; warnings are printed.
    lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 ||
        fail "lintian found errors:"$'\n'"$(cat "$scratch/lintian.log")"
    cat "$scratch/lintian.log"
else
    echo "lintian is not installed: skipping it"
fi

# --- The installed program ---------------------------------------------------

command -v tclsh >/dev/null 2>&1 || fail "no tclsh on PATH for the installed program"

remote() {
    python3 "$here/remote.py" "$SOCK" "$@"
}

# Its frame: a top-level window of the frame class with the program's title;
# otherwise the windows are printed.
frame_hwnd() {
    remote windows 2>/dev/null | awk '$2 == "#1" && / Quorvex\/2 1\.0$/ {print $1; exit}'
}

# The process $1 exists and has not ended (an ended child stays a zombie
# until it is waited for).
alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

running() {
    alive "$QV_PID" || fail "the installed program ended"
}

frame_shown() {
    running
    [ -n "$(frame_hwnd)" ] && return 0
    remote windows
    return 1
}

# The frame is minimised, as -c asks.
frame_minimised() {
    local line
    line=$(remote windows | awk -v h="$(frame_hwnd)" '$1 == h')
    printf '%s\n' "$line"
    [[ $(awk '{print $4}' <<<"$line") == ?m? ]]
}

pane_text() {
    remote text "$(remote children "$(frame_hwnd)" | awk '$2 == "#10" {print $1; exit}')" | tr -d '\r'
}

pane_has() {
    running
    local pane
    pane=$(pane_text)
    printf '%s\n' "$pane"
    [[ $pane == *"$1"* ]]
}

focus_given() {
    running
    local focus
    focus=$(remote focus)
    echo "focus: $focus"
    [ -n "$focus" ] && [ "$focus" != 0 ]
}

# Starts the command on PATH as a desktop would, with the given arguments;
# no tclsh.exe anywhere on PATH but beside the program, and the history kept
# in the scratch folder.
start_installed() {
    rm -f "$SOCK"
    (cd "$scratch" && PATH="$root/usr/bin:$PATH" PM_DRIVER=headless PM_CONTROL_SOCKET="$SOCK" \
        XDG_STATE_HOME="$scratch/state" exec quorvex "$@") \
        </dev/null >"$scratch/quorvex.out" 2>"$scratch/quorvex.err" &
    QV_PID=$!
    retry_until 60 "the installed program's frame never appeared" frame_shown
}

# None of the processes $@ is left.
all_gone() {
    local pid left=""
    for pid in "$@"; do
        alive "$pid" && left+=" $pid"
    done
    echo "still running:${left:- none}"
    [ -z "$left" ]
}

# Ends the program as a logout would; it takes its interpreter with it.
stop_installed() {
    local started
    started=$(descendants "$QV_PID")
    kill -TERM "$QV_PID"
    retry_until 60 "the program and its interpreter did not end on SIGTERM" all_gone "$QV_PID" $started
    wait "$QV_PID" 2>/dev/null || true
    QV_PID=""
}

# Arguments reach the program through the link: -c starts it minimised.
start_installed -c
retry_until 30 "the frame was not minimised by -c" frame_minimised
stop_installed

start_installed
retry_until 60 "the interpreter never prompted" pane_has '% '
retry_until 30 "no window got the focus" focus_given
remote type 'puts [expr 6*7]' >/dev/null || fail "could not type into the program"
remote key enter down >/dev/null || fail "could not press Enter"
remote key enter up >/dev/null || fail "could not release Enter"
retry_until 60 "the interpreter never answered 42" pane_has $'\n42\n'

# The interpreter is the tclsh run by the launcher beside the program.
launcher=$(readlink -f "$root/usr/lib/quorvex/tclsh.exe")
launched=""
for pid in $(descendants "$QV_PID"); do
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -F "$launcher"; then
        launched=$pid
    fi
done
[ -n "$launched" ] || fail "no interpreter runs $launcher; the program's processes:"$'\n'"$(
    for pid in $(descendants "$QV_PID"); do tr '\0' ' ' <"/proc/$pid/cmdline"; echo; done)"

stop_installed
echo "ok: the installed program answered through $launcher"
