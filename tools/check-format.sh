#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format (clang-format 14, as Debian 12
# ships it): lists every file that differs and fails when there is one.
#   check-format.sh            every tracked .cpp and .h file
#   check-format.sh FILE...    only these
# It changes nothing; `clang-format-14 -i FILE` formats a file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format-14 is missing (apt-get install clang-format-14)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
differ=0
for f in "${files[@]}"; do
  if ! "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f" >&2
    differ=$((differ + 1))
  fi
done
if [ "$differ" -gt 0 ]; then
  echo "check-format: $differ of ${#files[@]} files differ from .clang-format (clang-format-14 -i FILE formats one)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
