#!/usr/bin/env bash
# Fails, naming the files, when a C++ source of the repository is not laid
# out as .clang-format says (clang-format -i FILE mends it).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "not formatted as .clang-format says:" >&2
  grep -o '^[^:]*\.\(cpp\|h\)' <<<"$out" | sort -u >&2
  exit 1
fi
