#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds resources/directories/ard-repeaterlist.csv, the repeater directory
# the package ships, from the Amateur Repeater Directory's state files:
#   tools/make-directory.sh BUILD_DIR [STATES_DIR]
# STATES_DIR is the States/ folder of a checkout of
# github.com/Amateur-Repeater-Directory/ARD-RepeaterList (default: the copy
# beside the project). Give the commit and its date below when they change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: make-directory.sh BUILD_DIR [STATES_DIR]}
states=${2:-$root/../shared/data/ard-repeaterlist/States}
commit=a92dcd7d94bcde0e401bff6952092a04b37d94aa
date=2025-12-25
ninja -C "$build" make_directory
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$states" -name '*.json' -print0 | LC_ALL=C sort -z)
ASAN_OPTIONS=detect_leaks=0 "$build/tools/make_directory" "$root/resources/directories/ard-repeaterlist.csv" \
  "Amateur Repeater Directory (ARD-RepeaterList, github.com/Amateur-Repeater-Directory/ARD-RepeaterList, commit $commit)" \
  "$date" "CC0 1.0 Universal" "${files[@]}"
