#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the C++ sources follow .clang-format (clang-format 14, as Debian 12
# ships it): lists every file that differs and fails when there is one; and
# that every tracked source, script and CMake file starts with its SPDX line.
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
# Every source, script and build file names its licence in its first lines.
if [ $# -eq 0 ]; then
  mapfile -t licensed < <(git ls-files '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
    '.ci/*' 'tools/*.supp')
  unlicensed=0
  for f in "${licensed[@]}"; do
    if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier:'; then
      echo "no SPDX licence line: $f" >&2
      unlicensed=$((unlicensed + 1))
    fi
  done
  if [ "$unlicensed" -gt 0 ]; then
    echo "check-format: $unlicensed files without an SPDX line in their first three lines" >&2
    exit 1
  fi
  echo "check-format: ${#licensed[@]} files carry their SPDX line"
fi
