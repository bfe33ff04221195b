#!/usr/bin/env bash
# The Debian package: built with cpack from this build folder, unpacked into
# a scratch root, its layout and metadata checked (lintian too when it is
# installed), and the unpacked program started through the command on PATH
# on the X display the test runs on (run_display_test.sh gives it one): it
# finds its console launcher beside itself, and its interpreter runs a line
# typed on the display's keyboard. The installed program has no test hooks,
# so the display is all it is driven and watched through. Every wait polls
# with a deadline.
#   package_test.sh BUILD-DIR
set -euo pipefail
build=$1

scratch=$(mktemp -d)
QV_PID=""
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
    if [ -n "${ARTIFACTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
        import -window root "$ARTIFACTS/failure.png" 2>/dev/null || true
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
# The desktop driver, which the program loads from beside itself.
must_exist usr/lib/quorvex/drivers/quorvex-sdl.so
# The launcher's guard, which it loads from a folder beside itself, into the
# tclsh on PATH.
must_exist usr/lib/quorvex/launcher/console-guard.so
if command -v tclsh >/dev/null 2>&1; then
    loaded=$(echo "load {$root/usr/lib/quorvex/launcher/console-guard.so} Consoleguard
puts [info commands ::qv::console::guarded]" | tclsh 2>&1) || true
    [ "$loaded" = ::qv::console::guarded ] || fail "the launcher's guard does not load: $loaded"
fi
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
[ -n "${DISPLAY:-}" ] || fail "no X display to start the installed program on"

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

# Sets WID to the program's frame window; otherwise the named windows are
# printed.
frame_shown() {
    running
    WID=$(xdotool search --name '^Quorvex/2 1\.0$' 2>/dev/null | head -n1)
    [ -n "$WID" ] && return 0
    local w
    for w in $(xdotool search --name . 2>/dev/null); do
        echo "$w $(xdotool getwindowname "$w" 2>/dev/null)"
    done
    return 1
}

# The window manager shows the frame minimised, as -c asks.
frame_minimised() {
    running
    xprop -id "$WID" WM_STATE _NET_WM_STATE 2>&1
    xprop -id "$WID" WM_STATE 2>/dev/null | grep -q 'window state: Iconic' &&
        xprop -id "$WID" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}

# The frame has the keyboard; otherwise the window manager is asked again.
frame_focused() {
    running
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    echo "focus: $focus, frame: $WID"
    [ "$focus" = "$WID" ] && return 0
    xdotool windowactivate "$WID" >/dev/null 2>&1 || true
    return 1
}

# The file $1 holds exactly $2.
file_holds() {
    running
    local held
    held=$(cat "$1" 2>/dev/null || echo "(no file)")
    echo "$1: $held"
    [ "$held" = "$2" ]
}

# The variables of the test hooks, which a test build obeys: the installed
# program has none of the hooks and must not notice them.
hooks=(QV_TEST_HOOKS=1 "DOS_FAIL=DosCreateEventSem,_beginthread,read" "PM_FAIL=WinCreateWindow#6"
    "PM_CONTROL_SOCKET=$scratch/control.sock")

# Starts the command on PATH as a desktop would, with the given arguments;
# no tclsh.exe anywhere on PATH but beside the program, and the history kept
# in the scratch folder.
start_installed() {
    (cd "$scratch" && PATH="$root/usr/bin:$PATH" XDG_STATE_HOME="$scratch/state" XDG_CONFIG_HOME="$scratch/config" \
        exec env "${hooks[@]}" quorvex "$@") \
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

# A line typed on the keyboard reaches the interpreter, which writes its
# answer where the test can read it.
start_installed
retry_until 30 "the frame never got the keyboard" frame_focused
answer="$scratch/answer"
xdotool type --delay 20 -- "set f [open answer w]; puts \$f [expr 6*7]; close \$f"
xdotool key Return
retry_until 60 "the interpreter never wrote 42" file_holds "$answer" 42
[ ! -e "$scratch/control.sock" ] || fail "the installed program serves a control socket"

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
