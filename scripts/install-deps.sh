#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Quorvex/2.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libx11-dev libxext-dev libxrandr-dev libxdamage-dev libwayland-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  tcl8.6 tcl-thread python3
  fonts-dejavu-core fonts-liberation fonts-wqy-zenhei fonts-freefont-ttf
  xvfb xdotool xclip openbox x11-utils x11-xserver-utils imagemagick weston libdecor-0-plugin-1-cairo wl-clipboard
  dbus-daemon ibus ibus-m17n m17n-db
  hyperfine time
  dpkg-dev file lintian desktop-file-utils appstream
)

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
