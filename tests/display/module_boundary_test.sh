#!/usr/bin/env bash
# The program links no display library and knows nothing of its desktop
# driver but the module's C entry point; the module keeps everything else
# inside and takes nothing from the program.
#   module_boundary_test.sh PROGRAM... MODULE
set -uo pipefail
module=${*: -1}
programs=("${@:1:$#-1}")
status=0
fail() {
    echo "FAILED: $*" >&2
    status=1
}
# Our own code's namespaces, as nm -C prints them; and the standard
# library's templates, which it exports whatever they were made for.
ours='\b(host|base|gfx|pm|dos)::'
stdlib=' ((typeinfo|typeinfo name|vtable|guard variable) for )?std::'

for program in "${programs[@]}"; do
    name=$(basename "$program")
    # What the dynamic linker loads for it: SDL, Wayland and RandR come only
    # with the module. (Cairo brings libX11 and libXext for its own X
    # surfaces; the program's references below show it uses neither.)
    loaded=$(ldd "$program") || fail "$name: ldd failed"
    grep -E 'lib(SDL2|wayland-|Xrandr)' <<<"$loaded" && fail "$name loads a display library"
    needed=$(objdump -p "$program" | awk '/NEEDED/ {print $2}')
    grep -E 'lib(SDL2|wayland-|X11|Xext|Xrandr|xcb)' <<<"$needed" &&
        fail "$name links a display library itself"
    # No call into a display library, and none of the driver's code.
    nm -D --undefined-only "$program" | awk '{print $2}' | grep -E '^(SDL_|X[A-Z]|wl_|xcb_)' &&
        fail "$name calls a display library"
    nm -C "$program" | grep -E 'host::(sdl|x11|wayland)::' | head -n 5 | grep . &&
        fail "$name holds the desktop driver's code"
    nm -DC --defined-only "$program" | grep -vE "$stdlib" | grep -E "$ours" &&
        fail "$name exports its own code"
done

# The module: one entry point of ours, and nothing taken from the program.
nm -D --defined-only "$module" | awk '{print $3}' | grep -qx qvDriverModule ||
    fail "the module has no qvDriverModule"
nm -DC --defined-only "$module" | grep -vE "$stdlib" | grep -E "$ours" &&
    fail "the module exports more of its code"
nm -DC --undefined-only "$module" | grep -E "$ours" && fail "the module takes code from the program"
exit $status
