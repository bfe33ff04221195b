#!/usr/bin/env bash
# Installs the Debian packages Quorvex/2 needs, in three sets, each with the
# one before it:
#   scripts/install-deps.sh --run     what the program needs to run
#   scripts/install-deps.sh --build   and what building it needs
#   scripts/install-deps.sh [--test]  and what the tests and benchmarks need
# Safe to run again: packages already present are left alone.
set -euo pipefail

run=(
  tcl8.6 tcl-thread
  fonts-dejavu-core fonts-liberation
  libsdl2-2.0-0 libcairo2 libpango-1.0-0 libpangocairo-1.0-0 libfontconfig1
  libx11-6 libxext6 libxrandr2 libwayland-client0 libglib2.0-0
)
build=(
  build-essential cmake ninja-build pkg-config python3 dpkg-dev file tcl8.6-dev
  libsdl2-dev libx11-dev libxext-dev libxrandr-dev libwayland-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  libglib2.0-dev
)
test=(
  clang-format libxdamage-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-zenhei fonts-freefont-ttf
  xvfb xdotool xclip openbox x11-utils x11-xserver-utils imagemagick weston libdecor-0-plugin-1-cairo wl-clipboard
  dbus-daemon ibus ibus-m17n m17n-db
  hyperfine time
  lintian desktop-file-utils appstream
)

case "${1:---test}" in
  --run) packages=("${run[@]}") ;;
  --build) packages=("${run[@]}" "${build[@]}") ;;
  --test) packages=("${run[@]}" "${build[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [--run | --build | --test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ! command -v tclsh >/dev/null 2>&1; then missing+=(tcl); fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
