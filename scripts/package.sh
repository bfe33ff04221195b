#!/usr/bin/env bash
# Builds the program and its Debian package (in build-app/), puts the package
# in dist/ and prints its path.
#   scripts/package.sh && sudo apt install ./dist/quorvex_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --build
"$top/scripts/build.sh" "$top/build-app" -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
(cd "$top/build-app" && cpack -G DEB >/dev/null)
mkdir -p "$top/dist"
for deb in "$top"/build-app/quorvex_*.deb; do
  mv "$deb" "$top/dist/"
  echo "$top/dist/$(basename "$deb")"
done
